// belmar_2 as it is built, reached through the runtime as a client reaches it: a scratch
// registry, simulated keys, a scratch folder for the master-key lock, and one object of
// each class.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "belmar_2/identifiers.h"
#include "belmar_2/interfaces.h"
#include "client_test_support.h"
#include "testsupport/sim_keys.h"

namespace client {

// The custom key of the tests, as numbers and as the texts that the members take.
inline constexpr std::uint32_t kCode1 = 0xA1B2C3D4;
inline constexpr std::uint32_t kCode2 = 0x0F1E2D3C;
inline constexpr char16_t kCode1Text[] = u"a1b2c3d4";
inline constexpr char16_t kCode2Text[] = u"0F1E2D3C";
inline constexpr char kCode1Hex[] = "a1b2c3d4";
inline constexpr char kCode2Hex[] = "0F1E2D3C";

class ServerFixture : public testing::Test {
 protected:
  void SetUp() override { start(BELMAR_2_LIBRARY); }

  // Loads and registers the server library at `file`, then creates the two objects.
  void start(const std::string& file) {
    server = std::make_unique<ServerLibrary>(file);
    ASSERT_TRUE(server->loaded()) << file;
    ASSERT_EQ(server->register_server(), S_OK);
    ASSERT_EQ(create(belmar_2::CLSID_soft_enc_2, belmar_2::IID_Isoft_enc_2, enc2), S_OK);
    ASSERT_EQ(create(belmar_2::CLSID_soft_enc_21, belmar_2::IID_Isoft_enc_21, enc21), S_OK);
  }

  template <class I>
  static HRESULT create(const CLSID& clsid, const IID& iid, ComPtr<I>& object) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object.out());
  }

  // The GetData buffer, read from position 0 up to the first refused position.
  static std::vector<std::uint8_t> get_data(belmar_2::Isoft_enc_21* object) {
    std::vector<std::uint8_t> bytes;
    SHORT b = 0;
    for (INT pos = 0; object->GetData(pos, &b) == S_OK && b >= 0; ++pos) {
      bytes.push_back(static_cast<std::uint8_t>(b));
    }
    return bytes;
  }

  // H_DecData, H_DecData_1, L_DecData, L_DecData_1.
  std::array<LONG, 4> dec_data() const {
    std::array<LONG, 4> words{};
    EXPECT_EQ(enc2->get_H_DecData(&words[0]), S_OK);
    EXPECT_EQ(enc2->get_H_DecData_1(&words[1]), S_OK);
    EXPECT_EQ(enc2->get_L_DecData(&words[2]), S_OK);
    EXPECT_EQ(enc2->get_L_DecData_1(&words[3]), S_OK);
    return words;
  }

  static UniqueBstr bstr(const std::string& ascii) {
    return UniqueBstr(std::u16string(ascii.begin(), ascii.end()));
  }

  ScratchRegistry store;
  testsupport::SimKeys keys;
  testsupport::ScratchDir lock_dir;
  testsupport::ScopedEnv lock_dir_env{"QORV_LOCK_DIR", lock_dir.path()};
  std::unique_ptr<ServerLibrary> server;
  ComPtr<belmar_2::Isoft_enc_2> enc2;
  ComPtr<belmar_2::Isoft_enc_21> enc21;
  UniqueBstr code1{kCode1Text};
  UniqueBstr code2{kCode2Text};
};

}  // namespace client
