// Deciphering one file into another, 8 bytes at a time.
#pragma once
#include <string>

#include "keycore/piece_decipherer.h"

namespace keyaccess {

struct OutputPolicy {
  // Make an existing read-only output writable before it is created anew; without it a
  // read-only output is not replaced.
  bool clear_attributes = true;
};

// Deciphers the whole pieces of input into output, created anew; a rest of 1 to 7 bytes is
// dropped. kFileNotOpened when the input cannot be opened; kPieceReadFailed for an input
// over 4 GiB (before the output is made) or a failed read; kOutputNotCreated when the
// output cannot be created or names the input itself (the input is left as it was);
// kFileWriteFailed; or the decipherer's code. The output keeps what was written before a
// failure.
int decipher_file(PieceDecipherer& decipherer, const CipherKey& key, const std::string& input,
                  const std::string& output, const OutputPolicy& policy);

}  // namespace keyaccess
