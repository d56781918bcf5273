// The four register pointers that the run exports of the key libraries take: read before
// the call, written after it.
#pragma once
#include <cstdint>

#include "keycore/user_key_commands.h"

namespace keyaccess::runs {

struct RegisterArgs {
  std::uint8_t* a;
  std::uint8_t* b;
  std::uint8_t* c;
  std::uint8_t* d;

  bool valid() const { return a && b && c && d; }
  keyaccess::KeyRegisters load() const { return {*a, *b, *c, *d}; }
  void store(const keyaccess::KeyRegisters& r) const {
    *a = r.a;
    *b = r.b;
    *c = r.c;
    *d = r.d;
  }
};

}  // namespace keyaccess::runs
