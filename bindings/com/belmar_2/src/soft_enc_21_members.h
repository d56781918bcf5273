// soft_enc_21's members: compiled length, syntax check, compilation and encipherment of a
// set of any length into the GetData buffer, and the compiler's messages.
#pragma once
#include <cstdint>
#include <string>

#include "module_state.h"
#include "services.h"

namespace belmar_2 {

class SoftEnc21Members {
 public:
  SoftEnc21Members(ModuleState& state, Services& services);
  ~SoftEnc21Members();
  SoftEnc21Members(const SoftEnc21Members&) = delete;
  SoftEnc21Members& operator=(const SoftEnc21Members&) = delete;

  std::int16_t mycount(const std::string& vstr);
  // The byte at pos (0 to 255), or -47 when pos is outside the GetData buffer or there is
  // no buffer.
  std::int16_t get_data(int pos);
  // len must be a multiple of 8, at least two bytes per statement and at most 32767 (else
  // -978); the GetData buffer then holds len bytes, zero where no half was enciphered.
  std::int16_t enc_use_code_2(const std::string& vstr, const std::string& d_HKey,
                              const std::string& d_LKey, int len);
  std::int16_t error_line();
  std::int16_t check_express(const std::string& vstr);
  std::string error_message(std::int16_t code);  // GBK

 private:
  // Records the failing statement, if there is one, in ErrorLine; returns the code.
  std::int16_t report(const WalkResult& walk);

  ModuleState& state_;
  Services& services_;
  std::int16_t last_mycount_ = 0;
};

}  // namespace belmar_2
