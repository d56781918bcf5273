// The master key reached through NT_KEYLINK, behind the server's master-key interface:
// each binding loads the library by name beside this one and frees it when the link goes.
#pragma once
#include "master_key.h"

namespace belmar_2 {

class SessionMasterKey final : public MasterKey {
 public:
  // -160 when NT_KEYLINK cannot be loaded or lacks one of its three entries.
  int bind(std::unique_ptr<MasterKeyLink>& link) override;
};

}  // namespace belmar_2
