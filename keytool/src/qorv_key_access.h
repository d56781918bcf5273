// The user keys through the key-access library, linked under the name qorv_ex.
#pragma once
#include "keytool/key_access.h"

namespace keytool {

class QorvKeyAccess final : public KeyAccess {
 public:
  std::int32_t FindPort(std::int32_t index, std::string& path) override;
};

}  // namespace keytool
