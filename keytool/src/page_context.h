// What the pages share, made once by the main window and handed to each page when it is
// built: the services, the databases, the open projects, the key path that the key refresh
// keeps, and the COM controls once they are created.
#pragma once
#include <memory>
#include <string>

#include "keytool/open_projects.h"
#include "services.h"

namespace keytool {

class CompilerControl;
class KeytoolData;
class MasterKeyControl;

struct PageContext {
  KeytoolServices services;
  KeytoolData& data;
  OpenProjects projects;                   // the project files the pages have open, one document each
  std::string key_path;                    // keytool's one KeyPath: empty, so the first user key found is addressed
  std::unique_ptr<CompilerControl> compiler;      // set once created; null before
  std::unique_ptr<MasterKeyControl> master_key;  // set once created; null before
};

}  // namespace keytool
