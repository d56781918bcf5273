// The server's members over fakes, with their own module state.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "fake_compiler.h"
#include "fake_master_key.h"
#include "keycore/hex_forms.h"
#include "module_state.h"
#include "services.h"

namespace belmar_2::testing_support {

class MemberFixture : public ::testing::Test {
 protected:
  // The bytes as the fake master key enciphers them, half by half.
  static std::vector<std::uint8_t> enciphered(std::vector<std::uint8_t> bytes, std::uint32_t k1,
                                              std::uint32_t k2) {
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
      fakes::fake_encipher(k1, k2, std::span<std::uint8_t, 8>(bytes.data() + at, 8));
    }
    return bytes;
  }

  fakes::FakeCompiler compiler;
  fakes::FakeMasterKey master_key;
  Services services{compiler, master_key, &keyaccess::hex_to_long};
  ModuleState state;
};

}  // namespace belmar_2::testing_support
