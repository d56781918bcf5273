// QORV_TEST_AES_ENGINE=portable runs the tests of this program on the portable engine even
// where the processor has AES instructions (CTest runs the cipher tests both ways).
#include <cstdlib>
#include <cstring>

#include "keycore/aes/aes128.h"

namespace {

const bool engine_chosen = [] {
  const char* engine = std::getenv("QORV_TEST_AES_ENGINE");
  if (engine && std::strcmp(engine, "portable") == 0)
    keyaccess::aes::set_default_engine(keyaccess::aes::Engine::Portable);
  return true;
}();

}  // namespace
