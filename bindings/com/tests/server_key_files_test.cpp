// soft_enc_2's key files as a client writes them, on a simulated master key: read back byte
// for byte under the custom key, and turned back by the key-access library on a simulated user
// key into the qqq and ttt files and the text that a publisher's program gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "qorv_ex.h"
#include "server_fixture.h"
#include "testsupport/master_key_cipher.h"

namespace {

using namespace client;
namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// A name for the key-access library's lists, where "/" separates entries.
std::string list_name(std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

class ServerKeyFilesTest : public ServerFixture {
 protected:
  void SetUp() override {
    keys.add_master_key("master", 1);
    keys.set_logging("master", true);
    user = keys.add_user_key("user", 0x5EED);
    ServerFixture::SetUp();
  }

  SHORT write_9q(const std::u16string& text, const std::string& name = "set") {
    UniqueBstr vstr(text);
    UniqueBstr file = bstr(files.file(name));
    SHORT result = 1;
    EXPECT_EQ(enc2->Enc_UseCode_2(vstr.get(), file.get(), code1.get(), code2.get(), &result), S_OK);
    return result;
  }
  SHORT write_9t(const std::u16string& text, const std::u16string& e_express,
                 const std::u16string& d_express, const std::string& name = "set") {
    UniqueBstr vstr(text), e(e_express), d(d_express);
    UniqueBstr file = bstr(files.file(name));
    SHORT result = 1;
    EXPECT_EQ(enc2->Enc_UseCode_3(vstr.get(), e.get(), d.get(), file.get(), code1.get(),
                                  code2.get(), &result),
              S_OK);
    return result;
  }
  // The first bytes of a key file's head, deciphered under the custom key.
  std::vector<std::uint8_t> head(const std::string& name) {
    const std::string content = files.read_file(name);
    EXPECT_GE(content.size(), 16u);
    return testsupport::master_key_decipher(bytes_of(content.substr(0, 16)), kCode1, kCode2);
  }
  std::size_t encipher_requests() { return keys.sent_requests("master").size(); }

  std::string user;
  testsupport::ScratchDir files;
};

TEST_F(ServerKeyFilesTest, NineQIsTheEncipheredBlockAndIsReplaced) {
  ASSERT_EQ(write_9q(u"a=a+b,b=c-5,d=7+a"), 0);
  EXPECT_EQ(fs::file_size(files.file("set.9q")), 16u);
  auto plain = head("set.9q");
  EXPECT_EQ(std::vector<std::uint8_t>(plain.begin(), plain.begin() + 6),
            (std::vector<std::uint8_t>{0x01, 0x01, 0x62, 0x05, 0xC0, 0x07}));
  for (std::size_t k = 6; k < 16; k += 2) EXPECT_TRUE(testsupport::is_filler_code(plain[k])) << k;
  EXPECT_EQ(encipher_requests(), 2u);

  ASSERT_EQ(write_9q(u"a=b+1"), 0);
  EXPECT_EQ(fs::file_size(files.file("set.9q")), 16u);
  plain = head("set.9q");
  EXPECT_EQ(plain[0], 0x10);
  EXPECT_EQ(plain[1], 0x01);

  // The user key deciphers it under the same custom key into the plain block.
  ASSERT_EQ(E_Dec_3(kCode1Hex, kCode2Hex,
                    list_name(files.file("set.9q")).c_str()),
            0);
  EXPECT_EQ(bytes_of(files.read_file("set.qqq")), plain);
}

TEST_F(ServerKeyFilesTest, NineTTailIsTheTextTransformedAndTheUserKeyUndoesIt) {
  ASSERT_EQ(write_9t(u"Key text", u"a=a+1", u"a=a-1"), 0);
  const std::string content = files.read_file("set.9t");
  ASSERT_EQ(content.size(), 16u + 9u);
  const auto plain = head("set.9t");
  EXPECT_EQ(plain[0], 0x02);  // a=a-1
  EXPECT_EQ(plain[1], 0x01);
  EXPECT_EQ(content.substr(16), std::string("Lfz!ufyu\x01", 9));  // every byte + 1, the zero too

  ASSERT_EQ(E_Dec_3(kCode1Hex, kCode2Hex,
                    list_name(files.file("set.9t")).c_str()),
            0);
  const std::string ttt = files.read_file("set.ttt");
  EXPECT_EQ(bytes_of(ttt.substr(0, 16)), plain);
  EXPECT_EQ(ttt.substr(16), content.substr(16));
  char text[260];
  std::memset(text, '#', sizeof text);
  ASSERT_EQ(CalText(files.file("set.ttt").c_str(), text), 0);
  EXPECT_STREQ(text, "Key text");  // the transformed zero runs back to 0 and is left out
}

TEST_F(ServerKeyFilesTest, FolderOfKeyFilesThroughTheUserKey) {
  ASSERT_EQ(write_9q(u"c=a>3", "block"), 0);
  ASSERT_EQ(write_9t(u"AB", u"a=a^7", u"a=a^7", "text"), 0);
  ASSERT_EQ(E_Ex_1(kCode1Hex, kCode2Hex,
                   files.path().c_str(), user.c_str()),
            0);
  EXPECT_EQ(bytes_of(files.read_file("block.qqq")), head("block.9q"));
  EXPECT_EQ(files.read_file("text.ttt").substr(16), std::string("FE\x07", 3));
}

TEST_F(ServerKeyFilesTest, RegistersBToDCarryOverAndTheTextIsGbk) {
  ASSERT_EQ(write_9t(u"密钥", u"b=b+a,a=b", u"a=1"), 0);
  // The running sum of C3 DC D4 BF 00, modulo 256.
  EXPECT_EQ(files.read_file("set.9t").substr(16), std::string("\xC3\x9F\x73\x32\x32", 5));
}

TEST_F(ServerKeyFilesTest, FailingTransformLeavesTheOlderFileAndNoClearText) {
  SHORT line_before = 0;
  ASSERT_EQ(enc21->get_ErrorLine(&line_before), S_OK);
  EXPECT_EQ(write_9t(u"secret", u"a=a+x", u"a=a-1"), -11);
  EXPECT_FALSE(fs::exists(files.file("set.9t")));
  ASSERT_EQ(write_9t(u"old", u"a=a+1", u"a=a-1"), 0);
  const std::string older = files.read_file("set.9t");
  EXPECT_EQ(write_9t(u"secret", u"a=a+1,a=a+x", u"a=a-1"), -11);
  EXPECT_EQ(files.read_file("set.9t"), older);
  EXPECT_EQ(write_9t(u"secret", u"a=a+1,a=a+1,a=a+1,a=a+1,a=a+1,a=a+1,a=a+1,a=a+1,a=a+1",
                     u"a=a-1"),
            -20);
  EXPECT_EQ(files.read_file("set.9t"), older);
  // Nothing else is left in the folder: no part of the new file.
  EXPECT_EQ(std::distance(fs::directory_iterator(files.path()), fs::directory_iterator()), 1);
  SHORT line_after = 0;
  ASSERT_EQ(enc21->get_ErrorLine(&line_after), S_OK);
  EXPECT_EQ(line_after, line_before);  // the writers leave soft_enc_21's ErrorLine alone
}

TEST_F(ServerKeyFilesTest, RefusalsAndFileFailures) {
  UniqueBstr text(u"a=1");
  UniqueBstr file = bstr(files.file("set"));
  SHORT result = 0;
  ASSERT_EQ(enc2->Enc_UseCode_2(text.get(), file.get(), code1.get(), nullptr, &result), S_OK);
  EXPECT_EQ(result, -46);
  EXPECT_EQ(write_9q(u"a=1,b=x"), -11);
  EXPECT_EQ(write_9t(u"ab", u"a=a+1", u"a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1"), -20);
  EXPECT_EQ(encipher_requests(), 0u);
  EXPECT_TRUE(fs::is_empty(files.path()));

  // A missing folder is found only after the master key has enciphered the head.
  EXPECT_EQ(write_9q(u"a=1", "missing/set"), -201);
  EXPECT_EQ(encipher_requests(), 2u);
  EXPECT_EQ(write_9t(u"ab", u"a=a+1", u"a=a-1", "missing/set"), -201);
}

}  // namespace
