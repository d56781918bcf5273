// The services of this library: the built-in compiler, the master key through NT_KEYLINK
// and the shared hexadecimal reader.
#include "builtin_compiler.h"
#include "keycore/hex_forms.h"
#include "services.h"
#include "session_master_key.h"

namespace belmar_2 {

Services& module_services() {
  static BuiltInCompiler compiler;
  static SessionMasterKey master_key;
  static Services services{compiler, master_key, &keyaccess::hex_to_long};
  return services;
}

}  // namespace belmar_2
