// soft_enc_2's writers of key files: a .9q file holds one enciphered block; a .9t file an
// enciphered head followed by a text transformed byte by byte in software.
#pragma once
#include <cstdint>
#include <string>

#include "module_state.h"
#include "services.h"

namespace belmar_2 {

class KeyFileWriters {
 public:
  KeyFileWriters(ModuleState& state, Services& services) : state_(state), services_(services) {}

  // Both writers put their file in place only once it is complete: a call that fails leaves
  // an older file of the same name as it was.
  // Enc_UseCode_2: vfile + ".9q".
  std::int16_t write_9q(const std::string& vstr, const std::string& vfile,
                        const std::string& d_HKey, const std::string& d_LKey);
  // Enc_UseCode_3: vfile + ".9t". The file is written only once the whole tail has been
  // transformed, so a failing transform never leaves the clear text behind.
  std::int16_t write_9t(const std::string& vstr, const std::string& E_express,
                        const std::string& D_express, const std::string& vfile,
                        const std::string& d_HKey, const std::string& d_LKey);

 private:
  ModuleState& state_;
  Services& services_;
};

}  // namespace belmar_2
