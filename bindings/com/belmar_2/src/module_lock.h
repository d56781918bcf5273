// The module's lock count: live objects plus LockServer locks. The library may be
// unloaded only while it is 0.
#pragma once

namespace belmar_2 {

void lock_module();
void unlock_module();
long module_lock_count();

}  // namespace belmar_2
