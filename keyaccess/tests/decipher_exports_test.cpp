// The deciphering exports on a simulated user key, with data enciphered as the simulated
// master key enciphers it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.h"
#include "qorv_ex.h"
#include "testsupport/sim_cipher.h"
#include "testsupport/sim_keys.h"

namespace keyaccess {
namespace {

using testsupport::kSimKey;
using testsupport::kSimKeyH1;
using testsupport::kSimKeyH2;
using testsupport::sim_encipher;

namespace fs = std::filesystem;

// Runs the deciphering exports on one simulated user key and checks the plain bytes, the return
// codes and how many requests reached the key. Each test starts from a fresh fixture: SetUp adds
// key "k" and turns its log on, and exchanges() later counts what the log holds. The input comes
// from sim_encipher, and the exports get the matching key as bytes, as two texts or as a slot
// number. Exports without a path argument work on the same key, the one SetUp added.
const std::string kPlain = "sixteen byte msgand some more...";  // 32 bytes

// The pointer stays valid only while the string lives unchanged, so the tests keep each enciphered
// text in a named variable.
const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

class DecipherExports : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = keys_.add_user_key("k", 0x55);
    // The log has to be on before a test makes its first call, or exchanges() would miss requests.
    keys_.set_logging("k", true);
  }
  const char* path() const { return path_.c_str(); }
  std::size_t exchanges() { return keys_.sent_requests("k").size(); }
  // Slot 2 holds kSimKey in the order the slot keys are read.
  void store_key_in_slot_2() {
    // A slot takes 8 bytes, so slot 2 begins at address 16. Each half of four bytes is stored back
    // to front: memory[16] gets kSimKey[3], memory[19] gets kSimKey[0], and memory[20] gets
    // kSimKey[7].
    keys_.update("k", [](keysim::KeyState& key) {
      for (int i = 0; i < 4; ++i) {
        key.memory[16 + std::size_t(i)] = kSimKey[std::size_t(3 - i)];
        key.memory[20 + std::size_t(i)] = kSimKey[std::size_t(7 - i)];
      }
    });
  }

  testsupport::SimKeys keys_;
  testsupport::ScratchDir files_;
  std::string path_;
};

TEST_F(DecipherExports, BlocksUnderEachFormOfKey) {
  const std::string cipher = sim_encipher(kPlain.substr(0, 16));
  unsigned char key16[16];
  std::memcpy(key16, kSimKey.data(), 8);
  std::memset(key16 + 8, 0xEE, 8);  // only the first 8 bytes count
  unsigned char out[16];
  ASSERT_EQ(E_Dec(key16, bytes(cipher), out), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 16), kPlain.substr(0, 16));

  // Cleared so that the first result cannot pass for the second.
  std::memset(out, 0, sizeof out);
  ASSERT_EQ(E_Dec_2(kSimKeyH1, kSimKeyH2, bytes(cipher), out), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 16), kPlain.substr(0, 16));

  // In place, and with lower-case texts.
  std::memcpy(out, cipher.data(), 16);
  ASSERT_EQ(E_Dec_6("11223344", "55667788", out, out, path()), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 16), kPlain.substr(0, 16));
}

TEST_F(DecipherExports, PieceSucceedsWhenTheKeyAnswersWithinThreeTries) {
  const std::string cipher = sim_encipher(kPlain.substr(0, 16));
  unsigned char out[16];
  std::memset(out, 0xEE, sizeof out);
  // Two failed sends leave the third try to succeed, and the caller sees no error.
  keys_.update("k", [](keysim::KeyState& key) { key.faults.fail_next = 2; });
  ASSERT_EQ(E_Dec_6(kSimKeyH1, kSimKeyH2, bytes(cipher), out, path()), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 16), kPlain.substr(0, 16));

  // Three failures in a row: the first piece fails and out stays as it was.
  std::memset(out, 0xEE, sizeof out);
  keys_.update("k", [](keysim::KeyState& key) { key.faults.fail_next = 3; });
  EXPECT_EQ(E_Dec_6(kSimKeyH1, kSimKeyH2, bytes(cipher), out, path()), -93);
  for (unsigned char b : out) EXPECT_EQ(b, 0xEE);
}

// Here the key does answer, but with a status that refuses the request. That gives -95, unlike the
// -93 of a failed send.
TEST_F(DecipherExports, RefusedPieceLeavesOutAlone) {
  const std::string cipher = sim_encipher(kPlain.substr(0, 16));
  unsigned char out[16];
  std::memset(out, 0xEE, sizeof out);
  keys_.update("k", [](keysim::KeyState& key) { key.faults.force_status = 1; });
  EXPECT_EQ(E_Dec(kSimKey.data(), bytes(cipher), out), -95);
  for (unsigned char b : out) EXPECT_EQ(b, 0xEE);
}

TEST_F(DecipherExports, BuffersOfWholePieces) {
  const std::string cipher = sim_encipher(kPlain.substr(0, 20));
  unsigned char out[20];
  std::memset(out, 0xEE, sizeof out);
  // 20 bytes hold two whole pieces of 8. They cost one request each, and the 4 bytes left over are
  // not written to out.
  ASSERT_EQ(E_Dec_7(kSimKeyH1, kSimKeyH2, bytes(cipher), 20, out, path()), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 16), kPlain.substr(0, 16));
  for (int i = 16; i < 20; ++i) EXPECT_EQ(out[i], 0xEE);
  EXPECT_EQ(exchanges(), 2u);

  keys_.clear_log("k");
  // 7 bytes hold no whole piece, so nothing is read or written and even null buffers give 0. From
  // 8 bytes on, a null buffer is refused.
  EXPECT_EQ(E_Dec_7(kSimKeyH1, kSimKeyH2, nullptr, 7, nullptr, path()), 0);
  EXPECT_EQ(exchanges(), 0u);
}

TEST_F(DecipherExports, FilesUnderTextsAndSlotKeys) {
  // The 4 bytes of "rest" do not fill a piece, and the output files end after the 32 plain bytes.
  files_.write_file("in.bin", sim_encipher(kPlain) + "rest");
  const std::string in = files_.file("in.bin");
  ASSERT_EQ(E_Ex_3(kSimKeyH1, kSimKeyH2, in.c_str(), files_.file("out3").c_str(), path()), 0);
  EXPECT_EQ(files_.read_file("out3"), kPlain);

  store_key_in_slot_2();
  ASSERT_EQ(E_Ex_4(2, in.c_str(), files_.file("out4").c_str(), path()), 0);
  EXPECT_EQ(files_.read_file("out4"), kPlain);
  // The slot counts by its low 16 bits: 65538 becomes 2.
  ASSERT_EQ(E_Ex_4(65536 + 2, in.c_str(), files_.file("out5").c_str(), path()), 0);
  EXPECT_EQ(files_.read_file("out5"), kPlain);
}

TEST_F(DecipherExports, SlotOutOfRangeTouchesNoFile) {
  const std::string out = files_.file("out");
  // Slots run from 0 to 63, since 64 slots of 8 bytes fill the 512 bytes of memory. The input file
  // is missing as well, so -77 shows that the slot is checked before a file is opened.
  for (int slot : {64, -1}) {
    EXPECT_EQ(E_Ex_4(slot, files_.file("missing").c_str(), out.c_str(), path()), -77);
    EXPECT_FALSE(fs::exists(out));
  }
  EXPECT_EQ(exchanges(), 0u);
}

TEST_F(DecipherExports, RelativeNamesLieInTheProgramFolder) {
  const std::string folder = platform::program_folder();
  // The process id keeps runs at the same time from sharing names in this common folder.
  const std::string in_name = "decipher-exports-test-" + std::to_string(::getpid()) + ".in";
  const std::string out_name = "decipher-exports-test-" + std::to_string(::getpid()) + ".out";
  {
    // The temporary stream closes at the end of the statement, so the data is on file before the
    // export opens it.
    std::ofstream(folder + in_name, std::ios::binary) << sim_encipher(kPlain.substr(0, 8));
  }
  // The code is kept and checked only after both files are removed, so a failure leaves nothing in
  // the program folder.
  const int rc = E_Ex_3(kSimKeyH1, kSimKeyH2, in_name.c_str(), out_name.c_str(), path());
  std::ifstream result(folder + out_name, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
  fs::remove(folder + in_name);
  fs::remove(folder + out_name);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(content, kPlain.substr(0, 8));
}

// Writing the output would destroy the input while it is being read, so the call gives -206 and
// the file keeps its content.
TEST_F(DecipherExports, SameFileAsInputAndOutputIsRefused) {
  files_.write_file("data", sim_encipher(kPlain));
  const std::string name = files_.file("data");
  EXPECT_EQ(E_Ex_3(kSimKeyH1, kSimKeyH2, name.c_str(), name.c_str(), path()), -206);
  EXPECT_EQ(files_.read_file("data"), sim_encipher(kPlain));
}

TEST_F(DecipherExports, MissingPointersAreRefused) {
  unsigned char block[16] = {};
  EXPECT_EQ(E_Dec(nullptr, block, block), -92);
  EXPECT_EQ(E_Dec_2(kSimKeyH1, nullptr, block, block), -92);
  EXPECT_EQ(E_Dec_6(kSimKeyH1, kSimKeyH2, block, nullptr, path()), -92);
  // Length 8 asks for one whole piece, so here the missing input counts.
  EXPECT_EQ(E_Dec_7(kSimKeyH1, kSimKeyH2, nullptr, 8, block, path()), -92);
  EXPECT_EQ(E_Ex_3(kSimKeyH1, kSimKeyH2, nullptr, "out", path()), -92);
  EXPECT_EQ(E_Ex_4(0, "in", nullptr, path()), -92);
  EXPECT_EQ(exchanges(), 0u);
}

}  // namespace
}  // namespace keyaccess
