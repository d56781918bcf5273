#include "com_controls.h"

namespace keytool {

// This build has no COM runtime: the classes cannot be created, which keytool reports as
// an unregistered server and ends.
std::unique_ptr<MasterKeyControl> ComControlFactory::CreateMasterKeyControl() { return nullptr; }

std::unique_ptr<CompilerControl> ComControlFactory::CreateCompilerControl() { return nullptr; }

}  // namespace keytool
