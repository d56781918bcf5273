/*
 * Sets up the simulated keys, then writes the library list into the program folder and registers
 * the server from it. The list must be written first, since InstallRegisterDllList works from that
 * folder.
 */
#include "publisher_keys.h"

#include <stdexcept>

#include "keytool/dll_list.h"
#include "server_library_list.h"

namespace keytool::testing {

PublisherKeys::PublisherKeys(std::uint32_t code1, std::uint32_t code2, const std::string& server_library) {
  keys.add_master_key("master", 0x0BADCAFE);
  user = keys.add_user_key("user", 0x5EED);
  keys.provision("user", code1, code2);
  WriteServerLibraryList(app.path(), server_library);
  SystemLibraryInstaller installer;
  if (InstallRegisterDllList(app.path() + "/", installer) != 0)
    throw std::runtime_error("cannot register " + server_library);
}

}  // namespace keytool::testing
