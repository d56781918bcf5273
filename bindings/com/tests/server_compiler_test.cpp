// soft_enc_21 with the built-in compiler, on a simulated master key, as a client reaches it;
// its compiled sets compared with what host_9q makes of the same text under the same key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server_fixture.h"
#include "testsupport/loaded_library.h"
#include "testsupport/master_key_cipher.h"

namespace {

using namespace client;

// Nine statements without moves: their codes do not depend on the clock.
const std::u16string kNine = u"a=b+1,b=c-2,c=d+3,d=a^4,a=a|5,b=b&6,c=c+7,d=d-8,a=b+c";
// Sixteen: two whole blocks, no filler, so every byte is fixed.
const std::u16string kSixteen = u"a=b+1,b=c-2,c=d+3,d=a^4,a=a|5,b=b&6,c=c+7,d=d-8,"
                                u"a=b+c,b=a-1,c=a&b,d=c|7,a=d^b,b=1+c,c=d-a,d=d+d";

// Narrows each UTF-16 unit to one char, so it keeps a text intact only while its characters are
// ASCII, as the statements here are.
std::string ascii(std::u16string_view text) { return {text.begin(), text.end()}; }

// host_9q's encipherment of a set of any length.
std::vector<std::uint8_t> host_9q_set(const std::u16string& text, std::size_t length) {
  // The library is held in a local for the whole call, because the function pointer taken from it
  // is valid only while it stays loaded.
  testsupport::LoadedLibrary host(HOST_9Q_FILE);
  auto enc_use_code_ex = host.symbol<int (*)(const char*, std::int32_t, std::int32_t, std::uint8_t*,
                                             std::int32_t, std::int32_t*)>("Enc_UseCodeEx");
  std::vector<std::uint8_t> out(length);
  std::int32_t line = 0;
  // The key words go in as signed numbers with the same bits: kCode1 has its top bit set, so it is
  // passed as a negative value.
  EXPECT_EQ(enc_use_code_ex(ascii(text).c_str(), static_cast<std::int32_t>(kCode1),
                            static_cast<std::int32_t>(kCode2), out.data(),
                            static_cast<std::int32_t>(length), &line),
            0);
  // EXPECT above does not stop the function, so after a failed call the caller still gets `length`
  // bytes, zero where nothing was written.
  return out;
}

class ServerCompilerTest : public ServerFixture {
 protected:
  void SetUp() override {
    keys.add_master_key("master", 1);
    ServerFixture::SetUp();
  }

  // These helpers check the HRESULT and return the member's own code. The two outcomes are
  // separate: a refused text still gives S_OK, with a negative number in `result`.
  SHORT mycount(const std::u16string& text) {
    UniqueBstr vstr(text);
    SHORT result = 0;
    EXPECT_EQ(enc21->mycount(vstr.get(), &result), S_OK);
    return result;
  }
  SHORT enc_use_code_2(const std::u16string& text, INT len, belmar_2::Isoft_enc_21* object = nullptr) {
    UniqueBstr vstr(text);
    SHORT result = 0;
    // A null `object` stands for the fixture's enc21; a test passes another one to show what two
    // objects share.
    EXPECT_EQ((object ? object : enc21.get())->Enc_UseCode_2(vstr.get(), code1.get(), code2.get(), len, &result),
              S_OK);
    return result;
  }
  SHORT check_express(const std::u16string& text, belmar_2::Isoft_enc_21* object = nullptr) {
    UniqueBstr vstr(text);
    SHORT result = 0;
    EXPECT_EQ((object ? object : enc21.get())->CheckExpress(vstr.get(), &result), S_OK);
    return result;
  }
  SHORT error_line() {
    SHORT line = 0;
    EXPECT_EQ(enc21->get_ErrorLine(&line), S_OK);
    return line;
  }
};

TEST_F(ServerCompilerTest, MycountIsTheCompiledLength) {
  const struct {
    std::u16string text;
    SHORT length;
  } cases[] = {{u"", -46}, {u"a=b", 16}, {kNine.substr(0, 47), 16}, {kNine, 32}, {u"a=b,", 16}};
  // A statement takes two bytes and the set is rounded up to 16. The first 47 characters of kNine
  // are eight statements, which fill 16 bytes exactly; the ninth makes 18 and so 32. A trailing
  // comma does not lengthen the set here.
  for (const auto& c : cases) EXPECT_EQ(mycount(c.text), c.length) << ascii(c.text);
}

TEST_F(ServerCompilerTest, CheckExpressSetsErrorLineOnlyOnFailure) {
  keys.set_logging("master", true);
  // The unknown x stands in the second statement, and ErrorLine counts from one. The later success
  // and the refused empty text both leave that 2 in place, so ErrorLine alone does not tell
  // whether the last check failed.
  EXPECT_EQ(check_express(u"a=1,a=b+x"), -11);
  EXPECT_EQ(error_line(), 2);
  EXPECT_EQ(check_express(u"a=1"), 0);
  EXPECT_EQ(error_line(), 2);
  EXPECT_EQ(check_express(u""), -46);
  EXPECT_EQ(error_line(), 2);
  EXPECT_EQ(check_express(u"a=1,b=2,a+b,c=3"), -101);
  EXPECT_EQ(error_line(), 3);
  // Two times sixteen statements, a jump and an end make 34, and the jump in statement 33 names
  // the last one.
  EXPECT_EQ(check_express(kSixteen + u"," + kSixteen + u",a==b to 34,end"), 0);  // no limit
  EXPECT_TRUE(keys.exchanges("master").empty());
}

TEST_F(ServerCompilerTest, ErrorMessagesAreTheCompilersGbkTexts) {
  const struct {
    SHORT code;
    std::u16string message;
  } cases[] = {
      {-3, u"常量只能在0至255之间"},
      {-103, u"不存在=符号"},
      {-302, u"跳转语句的表达式中不存在“to”符号"},
      {-974, u"条件跳转语句的跳转范围只能在－7至7之间，跳转超过边界"},
      {-20, u"其它错误。"},
  };
  // Taken by value because GetErrorMessage wants a pointer to a code it could change, while the
  // table is const.
  for (auto c : cases) {
    UniqueBstr message;
    ASSERT_EQ(enc21->GetErrorMessage(&c.code, message.out()), S_OK);
    EXPECT_EQ(message.view(), c.message) << c.code;
  }
  VARIANT result;
  // The same message fetched by member name, as a late-bound client does, must match the direct
  // call.
  ASSERT_EQ(call_method(enc21.get(), u"GetErrorMessage", {i2_arg(-974)}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(std::u16string_view(result.bstrVal, SysStringLen(result.bstrVal)),
            cases[3].message);
  // Frees the string that the VARIANT owns, so the comparison has to come first.
  VariantClear(&result);
}

TEST_F(ServerCompilerTest, GetDataGivesTheWholeCompiledSet) {
  const SHORT length = mycount(kNine);
  ASSERT_EQ(length, 32);
  ASSERT_EQ(enc_use_code_2(kNine, length), 0);
  const std::vector<std::uint8_t> bytes = get_data(enc21.get());
  ASSERT_EQ(bytes.size(), 32u);
  SHORT outside = 0;
  // Just below, just above and far beyond the 32 positions. The refusal arrives as -47 with S_OK,
  // which is also what ends the loop in get_data.
  for (INT pos : {-1, 32, 1 << 20}) {
    ASSERT_EQ(enc21->GetData(pos, &outside), S_OK);
    EXPECT_EQ(outside, -47) << pos;
  }
  VARIANT late;
  ASSERT_EQ(call_method(enc21.get(), u"GetData", {int_arg(31)}, &late), S_OK);
  EXPECT_EQ(late.iVal, bytes[31]);

  // The codes are host_9q's for the same text; the rest is filler.
  const auto plain = testsupport::master_key_decipher(bytes, kCode1, kCode2);
  // The enciphered bytes cannot be compared directly, since filler shares blocks with codes and
  // need not be equal in both sets. Deciphered, the first 18 bytes must agree: nine statements of
  // two bytes.
  const auto host = testsupport::master_key_decipher(host_9q_set(kNine, 32), kCode1, kCode2);
  EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 18, host.begin()));
  for (std::size_t k = 18; k < 32; k += 2) EXPECT_TRUE(testsupport::is_filler_code(plain[k])) << k;
}

TEST_F(ServerCompilerTest, SameBytesAsHost9q) {
  ASSERT_EQ(mycount(kSixteen), 32);
  ASSERT_EQ(enc_use_code_2(kSixteen, 32), 0);
  // Sixteen statements fill all 32 bytes, so here the enciphered sets themselves can be compared.
  EXPECT_EQ(get_data(enc21.get()), host_9q_set(kSixteen, 32));
}

TEST_F(ServerCompilerTest, CompileErrorKeepsTheBufferAndTouchesNoKey) {
  ASSERT_EQ(enc_use_code_2(u"a=b+1", 16), 0);
  const auto before = get_data(enc21.get());
  // Logging starts after the good encipherment, so the empty log at the end speaks for the refused
  // calls alone.
  keys.set_logging("master", true);
  EXPECT_EQ(enc_use_code_2(u"a=b+1,b=c+2,c=d+x", 16), -11);
  EXPECT_EQ(error_line(), 3);
  // All three lengths are below the 18 bytes that nine statements need.
  for (INT len : {8, 12, 0}) EXPECT_EQ(enc_use_code_2(kNine, len), -978) << len;
  EXPECT_EQ(get_data(enc21.get()), before);
  EXPECT_TRUE(keys.exchanges("master").empty());
}

TEST_F(ServerCompilerTest, ObjectsShareErrorLineAndTheBufferUntilTheLastGoes) {
  ComPtr<belmar_2::Isoft_enc_21> other;
  ASSERT_EQ(create(belmar_2::CLSID_soft_enc_21, belmar_2::IID_Isoft_enc_21, other), S_OK);
  ASSERT_EQ(enc_use_code_2(kSixteen, 32), 0);
  EXPECT_EQ(get_data(other.get()), get_data(enc21.get()));
  EXPECT_EQ(check_express(u"a=1,b=2,c=3,d=x", other.get()), -11);
  EXPECT_EQ(error_line(), 4);

  // Either object replaces the one buffer.
  ASSERT_EQ(enc_use_code_2(u"a=b+1", 16, other.get()), 0);
  // The buffer held 32 bytes before, so reading 16 through enc21 shows that the other object's
  // call replaced it.
  EXPECT_EQ(get_data(enc21.get()).size(), 16u);

  enc21.reset();  // the other object still reads the buffer
  EXPECT_EQ(get_data(other.get()).size(), 16u);
  // The fixture's enc2 is still alive here, so an object of the other class does not keep the
  // buffer.
  other.reset();
  ASSERT_EQ(create(belmar_2::CLSID_soft_enc_21, belmar_2::IID_Isoft_enc_21, enc21), S_OK);
  EXPECT_TRUE(get_data(enc21.get()).empty());  // released with the last object
}

}  // namespace
