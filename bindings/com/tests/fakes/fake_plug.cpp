// The fakes plugged into a server library for client tests.
#include "fake_compiler.h"
#include "fake_master_key.h"
#include "keycore/hex_forms.h"
#include "services.h"

namespace belmar_2 {

Services& module_services() {
  static fakes::FakeCompiler compiler;
  static fakes::FakeMasterKey master_key;
  static Services services{compiler, master_key, &keyaccess::hex_to_long};
  return services;
}

}  // namespace belmar_2
