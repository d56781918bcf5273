// A claim on one key: flock on a file that stands for the key itself (a real key's device
// node, a file beside a simulated key's state). Every process that can open the key takes
// the same file (the one that the file's name names when it is claimed: file_lock.h), so it
// is ordered with every other one on that key whatever its environment, its user, or the
// state of its lock folder.
//
// Claimed inside the hold of a named lock, the key stays claimed until that hold ends (the
// named lock first, the key after it, both let go together), so that the exchanges of one
// hold reach the key with no other process's in between. A hold claims one key at a time:
// claiming another lets the first go, so two holds never wait for each other's keys; a
// hold nested in another uses the key that the outer one has claimed.
// Outside a hold the claim lasts as long as the object.
//
// Released when its holder dies; a forked child never shares its parent's claims.
#pragma once
#include <optional>

#include "platform/file_lock.h"

namespace platform {

class KeyClaim {
 public:
  // `file` is the key's claim file; its name names the key alike for every caller in the
  // process. Waits without a time-out.
  explicit KeyClaim(const files::LockFileName& file);
  KeyClaim(const KeyClaim&) = delete;
  KeyClaim& operator=(const KeyClaim&) = delete;

  // False when the claim file could not be opened or locked: the key must not be used then.
  bool held() const { return held_; }

 private:
  std::optional<files::FileLock> own_;  // the claim made outside a hold
  bool held_ = false;
};

// The key claimed during one hold of a named lock. The lock begins it when it is taken, in
// the taking thread, and ends it before it lets go.
class HoldClaims {
 public:
  HoldClaims() = default;
  HoldClaims(const HoldClaims&) = delete;
  HoldClaims& operator=(const HoldClaims&) = delete;

  void begin();  // the thread's claims go here until end()
  void end();    // lets the key go
  // In a forked child: the inherited claim is the parent's; the child gives up its copy.
  void forget_after_fork();

 private:
  friend class KeyClaim;
  bool claim(const files::LockFileName& file);

  HoldClaims* outer_ = nullptr;  // the hold this one is nested in
  std::optional<files::FileLock> key_;  // the key claimed, while it is held
};

}  // namespace platform
