#include "session_master_key.h"

#include "masterkey/master_key_session.h"

namespace belmar_2 {
namespace {

// The key codes travel as the library's signed 32-bit values, bit for bit.
std::int32_t as_code(std::uint32_t k) { return static_cast<std::int32_t>(k); }

class SessionLink final : public MasterKeyLink {
 public:
  bool bound() const { return library_.bound(); }

  int get_id_version(std::int32_t& id, std::int32_t& version) override {
    return session().get_id_version(id, version);
  }

  int encipher(std::uint32_t k1, std::uint32_t k2, std::span<std::uint8_t, 8> half) override {
    return session().encipher(as_code(k1), as_code(k2), half, half, masterkey::HoldPer::kHalf).code;
  }

  int encipher_halves(std::uint32_t k1, std::uint32_t k2, std::span<const std::uint8_t> in,
                      std::span<std::uint8_t> out) override {
    return session().encipher(as_code(k1), as_code(k2), in, out, masterkey::HoldPer::kOperation).code;
  }

 private:
  masterkey::MasterKey session() const { return masterkey::MasterKey(library_.entries()); }

  // Loaded from the folder of this library, the one that links this code.
  masterkey::MasterKeyLibrary library_;
};

}  // namespace

int SessionMasterKey::bind(std::unique_ptr<MasterKeyLink>& link) {
  auto bound = std::make_unique<SessionLink>();
  // A library that is missing or lacks an entry is freed here, before anything is called.
  if (!bound->bound()) return masterkey::kMasterKeyLibraryMissing;
  link = std::move(bound);
  return 0;
}

}  // namespace belmar_2
