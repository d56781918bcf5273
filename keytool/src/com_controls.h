// The two controls of the COM server, created by class identifier through the COM runtime.
#pragma once
#include "keytool/compiler_control.h"

namespace keytool {

class ComControlFactory final : public ControlFactory {
 public:
  std::unique_ptr<MasterKeyControl> CreateMasterKeyControl() override;
  std::unique_ptr<CompilerControl> CreateCompilerControl() override;
};

}  // namespace keytool
