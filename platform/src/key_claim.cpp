#include "platform/key_claim.h"

namespace platform {

namespace {

// The innermost hold of this thread, where its claims go; null outside every hold.
thread_local HoldClaims* current_hold = nullptr;

}  // namespace

KeyClaim::KeyClaim(const files::LockFileName& file) {
  if (current_hold) {
    held_ = current_hold->claim(file);
  } else {
    own_.emplace(file, files::LockMode::Exclusive);
    held_ = own_->held();
  }
}

void HoldClaims::begin() {
  outer_ = current_hold;
  current_hold = this;
}

void HoldClaims::end() {
  key_.reset();
  current_hold = outer_;
  outer_ = nullptr;
}

void HoldClaims::forget_after_fork() {
  if (key_) key_->close();  // the parent's lock stays the parent's
  key_.reset();
}

bool HoldClaims::claim(const files::LockFileName& file) {
  // The hold has it already, or a hold that this one is nested in: a lock file of its own
  // would wait for this very thread.
  for (const HoldClaims* hold = this; hold; hold = hold->outer_)
    if (hold->key_ && hold->key_->file().name == file.name) return true;
  key_.reset();
  key_.emplace(file, files::LockMode::Exclusive);
  if (key_->held()) return true;
  key_.reset();
  return false;
}

}  // namespace platform
