// soft_enc_2's members other than the key-file writers: the master key's identity and the
// encipherment of one block into the DecData words.
#pragma once
#include <cstdint>
#include <string>

#include "module_state.h"
#include "services.h"

namespace belmar_2 {

class SoftEnc2Members {
 public:
  SoftEnc2Members(ModuleState& state, Services& services) : state_(state), services_(services) {}

  // The identifier, or the error code when the master key cannot be queried.
  std::int32_t id();
  // The low 16 bits of the version, or the error code.
  std::int16_t version();
  DecData dec_data();
  std::int16_t enc_use_code(const std::string& vstr, std::int32_t d_HKey, std::int32_t d_LKey);

 private:
  // 0 with id and version, or the code of the binding or the query.
  int query(std::int32_t& id, std::int32_t& version);

  ModuleState& state_;
  Services& services_;
};

}  // namespace belmar_2
