// A publisher's machine for end-to-end tests: a master key and a user key provisioned for a
// custom key, the COM server registered the way keytool's start-up registers it, and a
// private registry store and folder for the key locks.
#pragma once
#include <cstdint>
#include <string>

#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace keytool::testing {

class PublisherKeys {
 public:
  // Throws when the server cannot be registered.
  PublisherKeys(std::uint32_t code1, std::uint32_t code2, const std::string& server_library);

  testsupport::SimKeys keys;
  testsupport::ScratchDir app;  // keytool's program folder
  testsupport::ScopedEnv registry{"QORV_REGISTRY_DIR", app.path()};
  testsupport::ScratchDir lock_dir;
  testsupport::ScopedEnv lock_dir_env{"QORV_LOCK_DIR", lock_dir.path()};
  std::string user;  // the user key's path
};

}  // namespace keytool::testing
