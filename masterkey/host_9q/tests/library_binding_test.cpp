// host_9q when NT_KEYLINK is not beside it, or lacks an entry: copies of host_9q in a scratch
// folder, where loading by name finds only what the test put there.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "testsupport/host_9q_library.h"
#include "testsupport/sim_keys.h"

namespace host_9q_test {
namespace {

using namespace testsupport;

namespace fs = std::filesystem;

class Host9qBinding : public ::testing::Test {
 protected:
  // host_9q alone in a folder of its own, plus the given files.
  std::string place_host(const std::vector<std::string>& beside = {}) {
    fs::copy_file(HOST_9Q_FILE, folder.file("libhost_9q.so"));
    for (const std::string& file : beside) fs::copy_file(file, folder.file(fs::path(file).filename()));
    return folder.file("libhost_9q.so");
  }

  testsupport::SimKeys keys;  // a master key is there: only the library is missing
  testsupport::ScratchDir lock_dir;
  testsupport::ScopedEnv lock_dir_env{"QORV_LOCK_DIR", lock_dir.path()};
  testsupport::ScratchDir folder;
  void SetUp() override { keys.add_master_key("master", 1); }
};

TEST_F(Host9qBinding, WithoutTheLibraryEveryMasterKeyOperationFails) {
  Host9q host(place_host());
  std::int32_t id = -1, version = -1;
  EXPECT_EQ(host.uGetIDVersion(&id, &version), -160);
  EXPECT_EQ(id, -1);
  std::vector<std::uint8_t> out(16, 0xEE);
  EXPECT_EQ(host.Enc_UseCode("a=b+1", kCode1, kCode2, out.data()), -160);
  std::int32_t line = -1;
  EXPECT_EQ(host.Enc_UseCodeEx("a=b+1", kCode1, kCode2, out.data(), 16, &line), -160);
  EXPECT_EQ(out, std::vector<std::uint8_t>(16, 0xEE));
  EXPECT_EQ(line, -1);
}

TEST_F(Host9qBinding, CompilerErrorsComeBeforeTheLibraryIsLoaded) {
  Host9q host(place_host());
  std::uint8_t out[16];
  EXPECT_EQ(host.Enc_UseCode("a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1", kCode1, kCode2, out), -20);
  EXPECT_EQ(host.Enc_UseCode("a=b+x", kCode1, kCode2, out), -11);
  std::int32_t line = 0;
  EXPECT_EQ(host.CheckExpress("a=b+1", &line), 0);  // never needs the library
}

TEST_F(Host9qBinding, ALibraryLackingAnEntryIsNeverCalled) {
  const std::string host_file = place_host({STANDIN_WITHOUT_ENCIPHER_FILE});
  // Held by the test too, so that its call count outlives host_9q's use of it.
  testsupport::LoadedLibrary standin(folder.file("libNT_KEYLINK.so"));
  Host9q host(host_file);
  std::int32_t id = -1, version = -1;
  EXPECT_EQ(host.uGetIDVersion(&id, &version), -160);
  EXPECT_EQ(id, -1);
  std::vector<std::uint8_t> out(16, 0xEE);
  EXPECT_EQ(host.Enc_UseCode("a=b+1", kCode1, kCode2, out.data()), -160);
  EXPECT_EQ(out, std::vector<std::uint8_t>(16, 0xEE));
  EXPECT_EQ(standin.symbol<int (*)()>("standin_calls")(), 0);
}

}  // namespace
}  // namespace host_9q_test
