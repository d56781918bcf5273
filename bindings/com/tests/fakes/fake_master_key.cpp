/*
 * Stands in for the master key with an XOR cipher and failures chosen in the configuration.
 * Binding hands out a link that refers back to the key object, which must outlive it. Each link
 * operation counts one hold there, whether it succeeds or not.
 */
#include "fake_master_key.h"

#include <algorithm>

namespace belmar_2::fakes {
namespace {

class FakeLink final : public MasterKeyLink {
 public:
  explicit FakeLink(FakeMasterKey& key) : key_(key) { ++key_.live_links; }
  ~FakeLink() override { --key_.live_links; }

  int get_id_version(std::int32_t& id, std::int32_t& version) override {
    ++key_.holds;
    if (key_.config.query_code != 0) return key_.config.query_code;
    id = key_.config.id;
    version = key_.config.version;
    return 0;
  }

  int encipher(std::uint32_t k1, std::uint32_t k2, std::span<std::uint8_t, 8> half) override {
    ++key_.holds;
    return encipher_one(k1, k2, half);
  }

  // One hold covers all halves here, while encipher takes one per half. Halves done before a
  // failure stay in the output, and a tail shorter than 8 bytes is not processed.
  int encipher_halves(std::uint32_t k1, std::uint32_t k2, std::span<const std::uint8_t> in,
                      std::span<std::uint8_t> out) override {
    ++key_.holds;
    for (std::size_t at = 0; at + 8 <= in.size(); at += 8) {
      std::array<std::uint8_t, 8> half;
      std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at), 8, half.begin());
      if (const int code = encipher_one(k1, k2, half); code != 0) return code;
      std::copy(half.begin(), half.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return 0;
  }

 private:
  int encipher_one(std::uint32_t k1, std::uint32_t k2, std::span<std::uint8_t, 8> half) {
    // Counted per link, so a new binding starts again at 0. With fail_from_half at 1, the first
    // half succeeds and later ones fail.
    const int index = halves_++;
    if (key_.config.fail_from_half >= 0 && index >= key_.config.fail_from_half) {
      return key_.config.failure_code;
    }
    fake_encipher(k1, k2, half);
    return 0;
  }

  FakeMasterKey& key_;
  int halves_ = 0;
};

}  // namespace

void fake_encipher(std::uint32_t k1, std::uint32_t k2, std::span<std::uint8_t, 8> half) {
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t k = i < 4 ? k1 : k2;
    const auto key_byte = static_cast<std::uint8_t>(k >> (8 * (3 - i % 4)));
    half[i] = static_cast<std::uint8_t>(half[i] ^ key_byte ^ 0x5A);
  }
}

int FakeMasterKey::bind(std::unique_ptr<MasterKeyLink>& link) {
  // A refused binding leaves the caller's link as it was and is not counted.
  if (config.bind_code != 0) return config.bind_code;
  ++binds;
  link = std::make_unique<FakeLink>(*this);
  return 0;
}

}  // namespace belmar_2::fakes
