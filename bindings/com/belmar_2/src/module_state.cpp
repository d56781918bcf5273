/*
 * Creates the one shared ModuleState on first use and counts soft_enc_21 objects in it.
 */
#include "module_state.h"

namespace belmar_2 {

void ModuleState::soft_enc_21_created() {
  std::lock_guard<std::mutex> hold(mutex_);
  ++soft_enc_21_objects_;
}

void ModuleState::soft_enc_21_destroyed() {
  // The mutex is not recursive, so the last Release must not happen while the caller holds
  // mutex().
  std::lock_guard<std::mutex> hold(mutex_);
  if (--soft_enc_21_objects_ == 0) get_data.reset();
}

ModuleState& module_state() {
  static ModuleState state;
  return state;
}

}  // namespace belmar_2
