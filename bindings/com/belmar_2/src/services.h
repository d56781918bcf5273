// The outside parts that the server's members use: the compiler, the master key and the
// hexadecimal parser of key codes.
#pragma once
#include <cstdint>
#include <string_view>

#include "compiler_facade.h"
#include "master_key.h"

namespace belmar_2 {

using HexToLongFunction = std::uint32_t (*)(std::string_view text);

struct Services {
  Compiler& compiler;
  MasterKey& master_key;
  HexToLongFunction hex_to_long;
};

// The services of this library; defined by the file that plugs them in.
Services& module_services();

}  // namespace belmar_2
