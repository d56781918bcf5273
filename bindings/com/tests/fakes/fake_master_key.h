// A master key for tests. Its cipher: byte i of a half XOR key byte i (k1 then k2, most
// significant byte first) XOR 0x5A. Failures are set in `config`.
#pragma once
#include "master_key.h"

namespace belmar_2::fakes {

struct FakeMasterKeyConfig {
  int bind_code = 0;   // non-zero: the library cannot be bound
  int query_code = 0;  // non-zero: the identity query fails
  std::int32_t id = 0x12345678;
  std::int32_t version = 0x0111;
  int fail_from_half = -1;  // the halves of one binding, from 0: this one and later fail
  int failure_code = -95;
};

void fake_encipher(std::uint32_t k1, std::uint32_t k2, std::span<std::uint8_t, 8> half);

class FakeMasterKey final : public MasterKey {
 public:
  int bind(std::unique_ptr<MasterKeyLink>& link) override;

  FakeMasterKeyConfig config;
  int binds = 0;       // successful bindings
  int live_links = 0;  // bindings not released yet
  int holds = 0;       // holds of the master-key lock
};

}  // namespace belmar_2::fakes
