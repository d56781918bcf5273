// The key routines over the key-access library on simulated keys.
#include "keytool/key_routines.h"

#include <gtest/gtest.h>

#include "fake_controls.h"
#include "sim_user_keys.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

class KeyRoutines : public ::testing::Test {
 protected:
  // Reads the simulated memory directly, past the routines under test, so a wrong read routine
  // cannot hide a wrong write.
  std::uint8_t Byte(std::size_t address) { return sim.state("user").memory[address]; }
  void SetBytes(std::size_t address, const std::string& bytes) {
    sim.update("user", [&](keysim::KeyState& key) {
      std::copy(bytes.begin(), bytes.end(), key.memory.begin() + static_cast<long>(address));
    });
  }

  // The order of these members matters: the folder must exist before the variable that names it is
  // set, and both come before the simulated keys.
  testsupport::ScratchDir lock_dir;
  testsupport::ScopedEnv lock_dir_env{"QORV_LOCK_DIR", lock_dir.path()};
  testsupport::SimKeys sim;
  std::string user = sim.add_user_key("user", 0x5EED);
  testing::RecordingKeys keys;
  testing::ScriptedPrompt prompt;
};

TEST_F(KeyRoutines, MemoryTestProbesWithAValueOtherThanTheByteAndPutsItBack) {
  // The probe is 123, or 111 where the byte already is 123, since writing the same value would
  // prove nothing. The old value follows as the second write.
  const struct {
    std::uint8_t old;
    std::vector<int> written;
  } cases[] = {{123, {111, 123}}, {0, {123, 0}}, {111, {123, 111}}, {255, {123, 255}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.old});
    SetBytes(511, std::string(1, static_cast<char>(c.old)));
    keys.written.clear();
    EXPECT_EQ(TestKeyMemory(keys, 511, ""), 0);
    EXPECT_EQ(keys.written, c.written);
    EXPECT_EQ(Byte(511), c.old);
  }
}

TEST_F(KeyRoutines, MemoryTestRestoresTheByteWhateverFailsAfterTheProbe) {
  // Calls: read old, write probe, read back, write old, read back.
  const struct {
    int fail_call;
    std::vector<int> written;  // what reached the key
  } cases[] = {{2, {42}}, {3, {123, 42}}, {4, {123, 42}}, {5, {123, 42}}};
  // When call 2 fails the probe never arrives, yet 42 is still written back. When call 4, the
  // restoring write, fails, the recorded 42 comes from another attempt. When call 5 fails the byte
  // is already restored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fail_call);
    SetBytes(511, "\x2A");
    // Starts the call count at zero again and clears the recorded writes; fail_call counts from
    // there.
    keys = {};
    keys.fail_call = c.fail_call;
    EXPECT_EQ(TestKeyMemory(keys, 511, ""), -93);
    EXPECT_EQ(keys.written, c.written);
    EXPECT_EQ(Byte(511), 42);
  }
  keys = {};
  keys.fail_call = 1;  // nothing was written yet
  EXPECT_EQ(TestKeyMemory(keys, 511, ""), -93);
  EXPECT_TRUE(keys.written.empty());
}

TEST_F(KeyRoutines, MemoryStringsStopAtTheFirstZeroAndAtTheEndOfMemory) {
  // The length is given because the text holds a zero byte in the middle; without it the string
  // would end at "hello".
  SetBytes(31, std::string("hello\0world", 11));
  std::string text = "kept";
  EXPECT_EQ(ReadKeyString(keys, 31, 10, text, false, "", "", ""), 0);
  EXPECT_EQ(text, "hello");
  EXPECT_EQ(ReadKeyString(keys, 100, 10, text, false, "", "", ""), 0);
  EXPECT_EQ(text, "");
  text = "kept";
  // 500 + 20 passes the last address, 511. The failed read leaves the caller's text alone.
  EXPECT_EQ(ReadKeyString(keys, 500, 20, text, false, "", "", ""), -81);
  EXPECT_EQ(text, "kept");

  // Unlike the read, this write has an effect despite its error: the bytes that fit, at 500 to
  // 511, are stored, and only the rest is lost.
  EXPECT_EQ(WriteKeyString(keys, 500, std::string(20, 'x'), false, "", "", ""), -81);
  EXPECT_EQ(Byte(499), 0);
  EXPECT_EQ(Byte(500), 'x');
  EXPECT_EQ(Byte(511), 'x');
  // Writing an empty string is refused with -46, here and for the protected area.
  EXPECT_EQ(WriteKeyString(keys, 31, "", false, "", "", ""), -46);
}

TEST_F(KeyRoutines, ProtectedStringsGoThroughThePasswordedArea) {
  testing::AddClockKey(sim, "clock", 0x77);
  // Leaves the clock key as the only key attached, so the routines cannot pick the plain one.
  sim.remove("user");
  EXPECT_EQ(WriteKeyString(keys, 8, "twenty-bytes-of-data", true, "5A3C9E17", "5A3C9E17", ""), 0);
  EXPECT_EQ(testing::ProtectedBytes(sim, "clock", 8, 20), "twenty-bytes-of-data");
  std::string text;
  EXPECT_EQ(ReadKeyString(keys, 8, 20, text, true, "5A3C9E17", "5A3C9E17", ""), 0);
  EXPECT_EQ(text, "twenty-bytes-of-data");
  // Twenty bytes from 8 end at 27 and fit; from 9 they would reach 28, which gives the same -81 as
  // the end of plain memory.
  EXPECT_EQ(ReadKeyString(keys, 9, 20, text, true, "5A3C9E17", "5A3C9E17", ""), -81);
  EXPECT_NE(ReadKeyString(keys, 8, 4, text, true, "00000000", "00000000", ""), 0);
  EXPECT_EQ(WriteKeyString(keys, 8, "", true, "5A3C9E17", "5A3C9E17", ""), -46);
}

TEST_F(KeyRoutines, RequireUserKeyWantsTheVersionAndAWorkingMemory) {
  std::int32_t id = 0;
  EXPECT_TRUE(RequireUserKey(keys, prompt, "", true, 16, &id));
  EXPECT_EQ(id, 0x5EED);
  EXPECT_TRUE(prompt.shown.empty());

  // The attached key has version 16, so asking for 32 gives the same message and code as having no
  // key.
  EXPECT_FALSE(RequireUserKey(keys, prompt, "", false, 32));
  keys.fail_call = keys.calls + 2;  // the memory test's probe write
  EXPECT_FALSE(RequireUserKey(keys, prompt, "", true, 16));
  sim.remove("user");
  EXPECT_FALSE(RequireUserKey(keys, prompt, "", false, 16));
  // One message per failure and none for the success.
  ASSERT_EQ(prompt.shown.size(), 3u);
  EXPECT_EQ(prompt.shown[0].text, "计算机中没有发现QV加密锁，原因可能是无加密锁或版本不正确！返回码：-92");
  EXPECT_EQ(prompt.shown[1].text, "与加密锁写通讯时失败！返回码：-93");
  EXPECT_EQ(prompt.shown[2].text, prompt.shown[0].text);
}

TEST_F(KeyRoutines, KeyInfoNamesWhatIsAttached) {
  sim.remove("user");
  const struct {
    const char* what;
    std::uint32_t id;
    std::uint8_t version;
    std::uint8_t type;
    bool master;
    KeyInfo info;
  } cases[] = {
      {"user key", 0x5EED, 16, 3, true, {"19088743", "17", "24301", "16", "QV-16型", "非时钟锁", "E型"}},
      {"clock key, no master key", 0x80000001u, 16, 6, false, {"", "", "2147483649", "16", "QV-16型", "带时钟锁", "E型"}},
      {"version 32", 7, 32, 3, true, {"19088743", "17", "7", "32", "QV-32型", "非时钟锁", "E型"}},
      {"another version", 7, 20, 3, false, {}},
  };
  // An id is shown unsigned: 0x80000001 appears as 2147483649, not as a negative number. A failing
  // master key, -92, leaves only its own two fields empty. Version 20 is neither 16 nor 32, and
  // everything stays empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim.add_user_key("k", c.id, c.version, c.type);
    testing::FakeMasterKey master(c.master ? 17 : -92);
    const KeyInfo info = ReadKeyInfo(keys, master, "");
    EXPECT_EQ(info.master_id, c.info.master_id);
    EXPECT_EQ(info.master_version, c.info.master_version);
    EXPECT_EQ(info.user_id, c.info.user_id);
    EXPECT_EQ(info.user_version, c.info.user_version);
    EXPECT_EQ(info.model, c.info.model);
    EXPECT_EQ(info.clock, c.info.clock);
    EXPECT_EQ(info.memory, c.info.memory);
    // Removes the key so that the next case again has just one attached.
    sim.remove("k");
  }
  testing::FakeMasterKey master(17);
  EXPECT_EQ(ReadKeyInfo(keys, master, "").user_id, "");  // no user key
}

TEST_F(KeyRoutines, MemoryThatCannotBeWrittenShowsAsInvalid) {
  keysim::FaultSettings faults;
  faults.force_status = 0x00;  // reads lose their "U"
  sim.set_faults("user", faults);
  testing::FakeMasterKey master(17);
  EXPECT_EQ(ReadKeyInfo(keys, master, "").memory, "无效");
}

}  // namespace
}  // namespace keytool
