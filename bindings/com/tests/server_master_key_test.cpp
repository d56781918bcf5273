// belmar_2's master-key members through the real NT_KEYLINK beside it, on a simulated master
// key; and copies of belmar_2 in a folder of their own, where loading NT_KEYLINK by name finds
// only what the test put there.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/named_lock.h"
#include "server_fixture.h"
#include "testsupport/blocked_lock.h"
#include "testsupport/loaded_library.h"
#include "testsupport/master_key_cipher.h"

namespace {

using namespace client;
namespace fs = std::filesystem;

// a=a+b, b=c-5, d=7+a: their codes fill bytes 0 to 5 of the block.
const std::u16string kThreeStatements = u"a=a+b,b=c-5,d=7+a";
const std::vector<std::uint8_t> kThreeStatementCodes = {0x01, 0x01, 0x62, 0x05, 0xC0, 0x07};

// Four words, each most significant byte first.
std::vector<std::uint8_t> bytes_of(const std::array<LONG, 4>& words) {
  std::vector<std::uint8_t> bytes;
  // The words come in the order of dec_data, the two H words before the two L words, which gives
  // the 16 bytes in block order. For example 0x01016205 becomes 01 01 62 05. The cast to unsigned
  // keeps the sign of a LONG out of the shift.
  for (LONG word : words) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(word) >> shift));
    }
  }
  return bytes;
}

// The tests add the master key themselves, after SetUp has loaded the server and created the
// objects, so a key is found at the time of the call and not at loading.
class ServerMasterKeyTest : public ServerFixture {};

TEST_F(ServerMasterKeyTest, IdentityOfTheMasterKey) {
  keys.add_master_key("master", 0x600DF00D);
  LONG id = 0;
  SHORT version = 0;
  ASSERT_EQ(enc2->get_ID(&id), S_OK);
  // The member returns the ID as a signed LONG; the cast compares its bits.
  EXPECT_EQ(static_cast<std::uint32_t>(id), 0x600DF00Du);
  ASSERT_EQ(enc2->get_Version(&version), S_OK);
  EXPECT_EQ(version, 17);
  VARIANT result;
  ASSERT_EQ(get_property(enc2.get(), u"Version", &result), S_OK);
  EXPECT_EQ(result.iVal, 17);
  // The members have just used NT_KEYLINK, yet it is no longer loaded: an operation gives the
  // library up when it ends.
  EXPECT_FALSE(testsupport::library_is_loaded(NT_KEYLINK_FILE));
}

TEST_F(ServerMasterKeyTest, EncUseCodeFillsTheDecDataWords) {
  keys.add_master_key("master", 1);
  keys.set_logging("master", true);
  UniqueBstr text(kThreeStatements);
  // Starts at a value other than success, so that the 0 checked below must have been stored by the
  // call.
  SHORT result = -1;
  ASSERT_EQ(enc2->Enc_UseCode(text.get(), static_cast<LONG>(kCode1), static_cast<LONG>(kCode2),
                              &result),
            S_OK);
  ASSERT_EQ(result, 0);
  const auto plain = testsupport::master_key_decipher(bytes_of(dec_data()), kCode1, kCode2);
  EXPECT_TRUE(std::equal(kThreeStatementCodes.begin(), kThreeStatementCodes.end(), plain.begin()));
  // Three statements take six bytes; the remaining ten are five filler codes of two bytes, checked
  // by their first byte.
  for (std::size_t k = 6; k < 16; k += 2) EXPECT_TRUE(testsupport::is_filler_code(plain[k])) << k;
  EXPECT_EQ(keys.sent_requests("master").size(), 2u);  // one encipher command per half
  EXPECT_FALSE(testsupport::library_is_loaded(NT_KEYLINK_FILE));
}

TEST_F(ServerMasterKeyTest, MasterKeyFailuresPassThrough) {
  keys.add_master_key("master", 1);
  UniqueBstr text(u"a=b+1");
  const testsupport::ScratchDir folder;
  UniqueBstr file = bstr(folder.file("set"));
  const struct {
    keysim::FaultSettings faults;
    SHORT code;
  } cases[] = {{{.fail_send = true}, -93}, {{.fail_receive = true}, -94}, {{.force_status = 1}, -95}};
  // One round for each stage at which an exchange can fail: sending, receiving, and the status
  // that the key returns. The same code must come out of each member tried.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    keys.set_faults("master", c.faults);
    LONG id = 0;
    SHORT result = 0;
    ASSERT_EQ(enc2->get_ID(&id), S_OK);
    // The failure code takes the place of the ID while the HRESULT stays S_OK, so a caller has to
    // look at the value itself.
    EXPECT_EQ(id, c.code);
    const auto before = dec_data();
    ASSERT_EQ(enc2->Enc_UseCode(text.get(), 1, 2, &result), S_OK);
    EXPECT_EQ(result, c.code);
    // The fault already hits the first half, so none of the four words changes.
    EXPECT_EQ(dec_data(), before);
    ASSERT_EQ(enc21->Enc_UseCode_2(text.get(), code1.get(), code2.get(), 16, &result), S_OK);
    EXPECT_EQ(result, c.code);
    // Unlike the DecData words, the GetData buffer does not keep its earlier content: a failure
    // leaves 16 zeros, the requested length.
    EXPECT_EQ(get_data(enc21.get()), std::vector<std::uint8_t>(16, 0));
    ASSERT_EQ(enc2->Enc_UseCode_2(text.get(), file.get(), code1.get(), code2.get(), &result), S_OK);
    EXPECT_EQ(result, c.code);
    // The file writer must not leave an empty or partial file behind when the head could not be
    // enciphered.
    EXPECT_TRUE(fs::is_empty(folder.path()));
  }
}

TEST_F(ServerMasterKeyTest, NoMasterKeyCallWithoutTheLock) {
  keys.add_master_key("master", 1);
  keys.set_logging("master", true);
  // Held until the end of the test, so each call below finds the lock taken and reports -161.
  testsupport::BlockedLock blocked(platform::kMasterKeyLockName);
  SHORT version = 0;
  ASSERT_EQ(enc2->get_Version(&version), S_OK);
  EXPECT_EQ(version, -161);
  UniqueBstr text(u"a=b+1");
  SHORT result = 0;
  ASSERT_EQ(enc2->Enc_UseCode(text.get(), 1, 2, &result), S_OK);
  EXPECT_EQ(result, -161);
  ASSERT_EQ(enc21->Enc_UseCode_2(text.get(), code1.get(), code2.get(), 16, &result), S_OK);
  EXPECT_EQ(result, -161);
  // An empty log shows that the lock is obtained before anything is sent to the key, not merely
  // before the result is stored.
  EXPECT_TRUE(keys.exchanges("master").empty());
}

// belmar_2 copied into a folder of its own, with the given files beside it.
class ServerBindingTest : public ServerFixture {
 protected:
  // Leaves out ServerFixture::SetUp on purpose: the server must be loaded from the folder, after
  // its neighbours are in place. Until start_in_folder has run, enc2 and enc21 are null.
  void SetUp() override { keys.add_master_key("master", 1); }

  void start_in_folder(const std::vector<std::string>& beside, const std::string& keylink = "") {
    fs::copy_file(BELMAR_2_LIBRARY, folder.file("libbelmar_2.so"));
    for (const std::string& file : beside) fs::copy_file(file, folder.file(fs::path(file).filename()));
    // The chosen library is copied under the name that belmar_2 loads, whatever its own file is
    // called. The copies must be made before start.
    if (!keylink.empty()) fs::copy_file(keylink, folder.file("libNT_KEYLINK.so"));
    start(folder.file("libbelmar_2.so"));
  }

  testsupport::ScratchDir folder;
  UniqueBstr text{kThreeStatements};
};

TEST_F(ServerBindingTest, WithoutTheLibraryEveryMasterKeyMemberReportsIt) {
  start_in_folder({});
  LONG id = 0;
  SHORT result = 0;
  ASSERT_EQ(enc2->get_ID(&id), S_OK);
  EXPECT_EQ(id, -160);
  ASSERT_EQ(enc2->get_Version(&result), S_OK);
  EXPECT_EQ(result, -160);
  // A library that cannot be loaded must leave the words as they were, like a key that fails on
  // the first half.
  const auto before = dec_data();
  ASSERT_EQ(enc2->Enc_UseCode(text.get(), 1, 2, &result), S_OK);
  EXPECT_EQ(result, -160);
  EXPECT_EQ(dec_data(), before);
  ASSERT_EQ(enc21->Enc_UseCode_2(text.get(), code1.get(), code2.get(), 16, &result), S_OK);
  EXPECT_EQ(result, -160);
  UniqueBstr file = bstr(folder.file("set"));
  ASSERT_EQ(enc2->Enc_UseCode_2(text.get(), file.get(), code1.get(), code2.get(), &result), S_OK);
  EXPECT_EQ(result, -160);
  EXPECT_FALSE(fs::exists(folder.file("set.9q")));
  // The compiler needs no master key.
  ASSERT_EQ(enc21->mycount(text.get(), &result), S_OK);
  // Three statements need six bytes, rounded up to one block of 16.
  EXPECT_EQ(result, 16);
  ASSERT_EQ(enc21->CheckExpress(text.get(), &result), S_OK);
  EXPECT_EQ(result, 0);
}

TEST_F(ServerBindingTest, ALibraryLackingAnEntryIsNeverCalled) {
  start_in_folder({}, STANDIN_WITHOUT_ENCIPHER_FILE);
  // Held by the test too, so that its call count outlives each operation.
  testsupport::LoadedLibrary standin(folder.file("libNT_KEYLINK.so"));
  LONG id = 0;
  SHORT result = 0;
  ASSERT_EQ(enc2->get_ID(&id), S_OK);
  // Reading the ID involves no enciphering, yet it is refused too: the entries are checked
  // together before one of them is used.
  EXPECT_EQ(id, -160);
  ASSERT_EQ(enc2->Enc_UseCode(text.get(), 1, 2, &result), S_OK);
  EXPECT_EQ(result, -160);
  EXPECT_EQ(standin.symbol<int (*)()>("standin_calls")(), 0);
}

// The sequence of each master-key member: NT_uOpenDevice, then the calls with the lock held.
class ServerHoldTest : public ServerBindingTest {
 protected:
  // The server's folder is filled first, then the test loads the same copy, so both share one
  // instance and its call record. The reset starts that record empty.
  void SetUp() override {
    ServerBindingTest::SetUp();
    start_in_folder({}, RECORDING_STANDIN_FILE);
    standin = std::make_unique<testsupport::LoadedLibrary>(folder.file("libNT_KEYLINK.so"));
    reset(0);
  }
  // The objects are released before the test lets go of the library that their calls run through.
  void TearDown() override {
    enc2.reset();
    enc21.reset();
    standin.reset();
  }
  // The argument is the number, counted from one, of the encipher call that is to fail; 0 lets all
  // succeed. The record of calls is emptied as well.
  void reset(int failing_encipher_call) {
    standin->symbol<void (*)(int)>("standin_reset")(failing_encipher_call);
  }
  // One entry per call, in order: its name, then + if the lock was held or - if not, then a space.
  // The text is copied, so a later reset cannot change it.
  std::string calls() { return standin->symbol<const char* (*)()>("standin_calls")(); }

  std::unique_ptr<testsupport::LoadedLibrary> standin;
};

TEST_F(ServerHoldTest, IdentityHoldsTheLockForOneCall) {
  LONG id = 0;
  ASSERT_EQ(enc2->get_ID(&id), S_OK);
  EXPECT_EQ(id, 0x51A7D);
  EXPECT_EQ(calls(), "open- id+ ");
  reset(0);
  SHORT version = 0;
  ASSERT_EQ(enc2->get_Version(&version), S_OK);
  EXPECT_EQ(version, 17);
  // Version costs the same single call as the ID, since both come from one identity request.
  EXPECT_EQ(calls(), "open- id+ ");
}

TEST_F(ServerHoldTest, OneBlockHoldsTheLockOncePerHalf) {
  SHORT result = -1;
  ASSERT_EQ(enc2->Enc_UseCode(text.get(), 1, 2, &result), S_OK);
  ASSERT_EQ(result, 0);
  // The second open is marked with a minus, so the lock was given up between the halves and
  // another user of the key may get in there.
  EXPECT_EQ(calls(), "open- enc+ open- enc+ ");
  const auto words = bytes_of(dec_data());
  for (std::size_t k = 0; k < kThreeStatementCodes.size(); ++k) {
    EXPECT_EQ(words[k], kThreeStatementCodes[k] + 1) << k;
  }

  reset(0);
  UniqueBstr file = bstr(folder.file("set"));
  ASSERT_EQ(enc2->Enc_UseCode_2(text.get(), file.get(), code1.get(), code2.get(), &result), S_OK);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(calls(), "open- enc+ open- enc+ ");
}

TEST_F(ServerHoldTest, SecondHalfFailureChangesOnlyTheHighWords) {
  SHORT result = -1;
  UniqueBstr first(u"a=1");
  ASSERT_EQ(enc2->Enc_UseCode(first.get(), 1, 2, &result), S_OK);
  ASSERT_EQ(result, 0);
  // The first call gives the words a known block, against which the half-done one is compared.
  const auto before = dec_data();

  reset(2);
  ASSERT_EQ(enc2->Enc_UseCode(text.get(), 1, 2, &result), S_OK);
  EXPECT_EQ(result, -94);
  const auto after = dec_data();
  const auto high = bytes_of(after);
  // Eight bytes of the new block were stored before the second call failed, and they hold all six
  // codes. After such a failure the words mix two blocks, so they may be used only when the result
  // is 0.
  EXPECT_TRUE(std::equal(kThreeStatementCodes.begin(), kThreeStatementCodes.end(), high.begin(),
                         [](std::uint8_t code, std::uint8_t byte) { return byte == code + 1; }));
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(after[3], before[3]);
}

TEST_F(ServerHoldTest, SetOfAnyLengthHoldsTheLockOnceForAllHalves) {
  UniqueBstr nine(u"a=b+1,a=b+1,a=b+1,a=b+1,a=b+1,a=b+1,a=b+1,a=b+1,a=b+1");
  SHORT result = -1;
  ASSERT_EQ(enc21->Enc_UseCode_2(nine.get(), code1.get(), code2.get(), 32, &result), S_OK);
  ASSERT_EQ(result, 0);
  // Nine statements give 32 bytes, which are four halves of eight. One open and an unbroken row of
  // plus signs show a single hold, unlike the block members, which open again for the second half.
  EXPECT_EQ(calls(), "open- enc+ enc+ enc+ enc+ ");

  // The failing half stops the loop; it and the halves after it stay zero.
  reset(3);
  // Two halves succeed, so bytes 0 to 15 are enciphered and 16 to 31 stay zero; the fourth half is
  // not tried.
  ASSERT_EQ(enc21->Enc_UseCode_2(nine.get(), code1.get(), code2.get(), 32, &result), S_OK);
  EXPECT_EQ(result, -94);
  EXPECT_EQ(calls(), "open- enc+ enc+ enc+ ");
  const auto bytes = get_data(enc21.get());
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(bytes[0], 0x10 + 1);  // a=b+1, through the stand-in's cipher
  EXPECT_TRUE(std::all_of(bytes.begin() + 16, bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
