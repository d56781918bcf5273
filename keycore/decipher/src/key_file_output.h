// What one deciphered key file becomes: its output's ending and whether the text tail
// follows the head. An empty ending writes nothing.
#pragma once
#include <string>
#include <string_view>

#include "keycore/key_files.h"

namespace keyaccess {

struct KeyFileOutput {
  std::string_view ending;
  bool with_tail = false;
};

namespace detail {
// Opens, reads and closes the source, deciphers its head, then writes the output of form.
int decode_key_file(PieceDecipherer& decipherer, const CipherKey& key, const std::string& name,
                    KeyFileOutput form, const OutputPolicy& policy);
}  // namespace detail

}  // namespace keyaccess
