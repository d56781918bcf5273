#include "keytool/key_routines.h"

#include <memory>

#include "keytool/compiler_control.h"
#include "keytool/prompt.h"

namespace keytool {

bool RequireMasterKey(ControlFactory& controls, UserPrompt& prompt) {
  const std::unique_ptr<MasterKeyControl> master = controls.CreateMasterKeyControl();
  if (master && master->Version() == 17) return true;
  ShowError(prompt, -10192);
  return false;
}

}  // namespace keytool
