// Every member reached as clients reach it, in a server library whose compiler and master
// key are the test fakes (see fakes/): through the vtable and through IDispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "belmar_2/identifiers.h"
#include "belmar_2/interfaces.h"
#include "client_test_support.h"

namespace {

using namespace client;
using namespace belmar_2;

// Shared by the tests that ask mycount for a length, which is 32 for this text.
const std::u16string kNineStatements = u"a=1,b=2,c=3,d=4,a=5,b=6,c=7,d=8,a=9";

// Gives each test its own registry store, a loaded and registered server, and one object of each
// class. Tests may release an object early if they set its pointer to null, as TearDown releases
// whatever is left.
class FakeServerClientTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.loaded());
    // Registration has to come before the objects are created, because CoCreateInstance finds the
    // server through the registry store.
    ASSERT_EQ(server.register_server(), S_OK);
    enc2 = create<Isoft_enc_2>(CLSID_soft_enc_2, IID_Isoft_enc_2);
    enc21 = create<Isoft_enc_21>(CLSID_soft_enc_21, IID_Isoft_enc_21);
    // create() only records a failure and returns null, so these assertions stop the test before
    // the pointer is used.
    ASSERT_NE(enc2, nullptr);
    ASSERT_NE(enc21, nullptr);
  }
  // Runs before the members are destroyed, so the objects are gone before ServerLibrary closes its
  // handle. The null checks cover a SetUp that stopped early.
  void TearDown() override {
    if (enc2 != nullptr) enc2->Release();
    if (enc21 != nullptr) enc21->Release();
  }

  template <class I>
  I* create(const CLSID& clsid, const IID& iid) {
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &object), S_OK);
    return static_cast<I*>(object);
  }

  // Reads from position 0 until GetData fails or returns a negative number. Bytes are returned as
  // 0 to 255 in a SHORT, so a negative value cannot be data.
  static std::vector<SHORT> bytes_of(Isoft_enc_21* object) {
    std::vector<SHORT> bytes;
    SHORT b = 0;
    for (INT pos = 0; object->GetData(pos, &b) == S_OK && b >= 0; ++pos) bytes.push_back(b);
    return bytes;
  }

  // Declared first, so the environment points to the scratch store before the library is loaded,
  // and is restored only after the library is closed.
  ScratchRegistry store;
  ServerLibrary server{BELMAR_2_FAKE_SERVER};
  Isoft_enc_2* enc2 = nullptr;
  Isoft_enc_21* enc21 = nullptr;
  UniqueBstr key_high{u"11223344"};
  UniqueBstr key_low{u"aabbccdd"};
};

TEST_F(FakeServerClientTest, IdentityThroughBothBindings) {
  LONG id = 0;
  SHORT version = 0;
  ASSERT_EQ(enc2->get_ID(&id), S_OK);
  ASSERT_EQ(enc2->get_Version(&version), S_OK);
  EXPECT_EQ(id, 0x12345678);
  EXPECT_EQ(version, 0x0111);
  VARIANT result;
  ASSERT_EQ(get_property(enc2, u"ID", &result), S_OK);
  EXPECT_EQ(result.lVal, id);
  // The lower-case spelling also shows that names are matched without regard to case.
  ASSERT_EQ(get_property(enc2, u"version", &result), S_OK);
  EXPECT_EQ(result.iVal, version);
}

TEST_F(FakeServerClientTest, EncUseCodeFillsTheDecDataProperties) {
  UniqueBstr text(u"a=1,b=2,c=a+b");
  VARIANT result;
  ASSERT_EQ(call_method(enc2, u"Enc_UseCode",
                        {bstr_arg(text.get()), i4_arg(0x11223344), i2_arg(-1)}, &result),
            S_OK);
  EXPECT_EQ(result.vt, VT_I2);
  EXPECT_EQ(result.iVal, 0);
  // The first word is the first four codes enciphered: 01 01 41 02 ^ 11 22 33 44 ^ 5A.
  LONG first = 0;
  ASSERT_EQ(enc2->get_H_DecData(&first), S_OK);
  // Byte by byte: 01 ^ 11 ^ 5A is 4A, 01 ^ 22 ^ 5A is 79, 41 ^ 33 ^ 5A is 28 and 02 ^ 44 ^ 5A is
  // 1C. The first byte is the highest of the word.
  EXPECT_EQ(static_cast<std::uint32_t>(first), 0x4A79281Cu);
  // Pairs each property name with its vtable getter, so a table row wired to the wrong getter
  // shows up as a difference, provided the words differ.
  struct Word {
    const char16_t* name;
    HRESULT (*get)(Isoft_enc_2*, LONG*);
  } words[] = {
      {u"H_DecData", [](Isoft_enc_2* o, LONG* v) { return o->get_H_DecData(v); }},
      {u"H_DecData_1", [](Isoft_enc_2* o, LONG* v) { return o->get_H_DecData_1(v); }},
      {u"L_DecData", [](Isoft_enc_2* o, LONG* v) { return o->get_L_DecData(v); }},
      {u"L_DecData_1", [](Isoft_enc_2* o, LONG* v) { return o->get_L_DecData_1(v); }},
  };
  for (const Word& w : words) {
    LONG word = 0;
    ASSERT_EQ(w.get(enc2, &word), S_OK);
    ASSERT_EQ(get_property(enc2, w.name, &result), S_OK);
    EXPECT_EQ(result.lVal, word);
  }
}

// Scripting clients name the parameters as the interfaces declare them.
TEST_F(FakeServerClientTest, ParameterNamesOfEveryMember) {
  const struct {
    IDispatch* object;
    std::vector<const char16_t*> names;  // the member, then its parameters in order
  } members[] = {
      {enc2, {u"Enc_UseCode", u"vstr", u"d_HKey", u"d_LKey"}},
      {enc2, {u"Enc_UseCode_2", u"vstr", u"vfile", u"d_HKey", u"d_LKey"}},
      {enc2,
       {u"Enc_UseCode_3", u"vstr", u"E_express", u"D_express", u"vfile", u"d_HKey", u"d_LKey"}},
      {enc21, {u"mycount", u"vstr"}},
      {enc21, {u"GetData", u"pos"}},
      {enc21, {u"Enc_UseCode_2", u"vstr", u"d_HKey", u"d_LKey", u"len"}},
      {enc21, {u"CheckExpress", u"vstr"}},
      {enc21, {u"GetErrorMessage", u"ErrorNum"}},
  };
  for (const auto& m : members) {
    std::vector<LPOLESTR> names;
    for (const char16_t* name : m.names) names.push_back(const_cast<LPOLESTR>(name));
    // The member's name has to stay first, so only the parameters are reversed.
    std::reverse(names.begin() + 1, names.end());  // any order
    std::vector<DISPID> ids(names.size());
    ASSERT_EQ(m.object->GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()), 0,
                                      ids.data()),
              S_OK);
    for (std::size_t i = 1; i < ids.size(); ++i) {
      // A parameter's id is its zero-based place in the declaration. With three parameters there
      // are four ids, and after the reversal index 1 holds the last parameter, id 2, and index 3
      // the first, id 0.
      EXPECT_EQ(ids[i], static_cast<DISPID>(ids.size() - 1 - i));
    }
  }
  // The return value is not a parameter for late-bound callers, so its name is unknown even though
  // the member is found.
  LPOLESTR retval[] = {const_cast<LPOLESTR>(u"mycount"), const_cast<LPOLESTR>(u"result")};
  DISPID ids[2];
  EXPECT_EQ(enc21->GetIDsOfNames(IID_NULL, retval, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

// Arguments come in mixed order and letter case, and in types a script would send. VARIANT_TRUE is
// -1, so it gives the same low key as the positional test.
TEST_F(FakeServerClientTest, NamedArgumentsOfScriptingTypes) {
  UniqueBstr text(u"a=1,b=2,c=a+b");
  VARIANT result;
  ASSERT_EQ(call_with_names(enc2, u"enc_usecode",
                            {{u"D_LKEY", bool_arg(VARIANT_TRUE)},
                             {u"vstr", bstr_arg(text.get())},
                             {u"d_hkey", r8_arg(287454020.0)}},  // 0x11223344
                            &result),
            S_OK);
  EXPECT_EQ(result.iVal, 0);
  LONG first = 0;
  ASSERT_EQ(enc2->get_H_DecData(&first), S_OK);
  EXPECT_EQ(static_cast<std::uint32_t>(first), 0x4A79281Cu);  // as with d_LKey -1 by position

  UniqueBstr nine(kNineStatements);
  UniqueBstr position(u"1.5");
  ASSERT_EQ(call_method(enc21, u"mycount", {bstr_arg(nine.get())}, &result), S_OK);
  // The length is copied out of `result` while the argument list is built, before the call resets
  // that variable, so it can serve as both input and output.
  ASSERT_EQ(call_with_names(enc21, u"Enc_UseCode_2",
                            {{u"len", r8_arg(result.iVal)},
                             {u"d_LKey", bstr_arg(key_low.get())},
                             {u"vstr", bstr_arg(nine.get())},
                             {u"d_HKey", bstr_arg(key_high.get())}},
                            &result),
            S_OK);
  EXPECT_EQ(result.iVal, 0);
  const std::vector<SHORT> bytes = bytes_of(enc21);
  // Checked before bytes[2] is read below.
  ASSERT_EQ(bytes.size(), 32u);
  ASSERT_EQ(call_with_names(enc21, u"GetData", {{u"pos", bstr_arg(position.get())}}, &result),
            S_OK);
  EXPECT_EQ(result.iVal, bytes[2]);  // 1.5 rounds to 2
}

TEST_F(FakeServerClientTest, CompiledSetReadByteByByte) {
  UniqueBstr text(kNineStatements);
  VARIANT result;
  // The length comes from mycount and is passed on as the last argument of Enc_UseCode_2, the
  // order in which a client uses the two.
  ASSERT_EQ(call_method(enc21, u"mycount", {bstr_arg(text.get())}, &result), S_OK);
  ASSERT_EQ(result.iVal, 32);
  ASSERT_EQ(call_method(enc21, u"Enc_UseCode_2",
                        {bstr_arg(text.get()), bstr_arg(key_high.get()), bstr_arg(key_low.get()),
                         i2_arg(result.iVal)},
                        &result),
            S_OK);
  EXPECT_EQ(result.iVal, 0);
  const std::vector<SHORT> bytes = bytes_of(enc21);
  ASSERT_EQ(bytes.size(), 32u);
  // Reads each position again through IDispatch and compares it with the vtable read, with the
  // position passed as VT_INT.
  for (INT pos = 0; pos < 32; ++pos) {
    ASSERT_EQ(call_method(enc21, u"GetData", {int_arg(pos)}, &result), S_OK);
    EXPECT_EQ(result.iVal, bytes[static_cast<std::size_t>(pos)]) << pos;
  }
  // The first code, the first byte of the high key and the fake's constant give 0x4A, the same
  // leading byte as in the Enc_UseCode test.
  EXPECT_EQ(bytes[0], 0x01 ^ 0x11 ^ 0x5A);
}

TEST_F(FakeServerClientTest, CheckExpressAndErrorLine) {
  UniqueBstr wrong(u"a=1,a=b+x");
  UniqueBstr right(u"a=1");
  SHORT result = 0;
  // A faulty expression is not a failed call: the HRESULT is S_OK and the error code comes back in
  // `result`.
  ASSERT_EQ(enc21->CheckExpress(wrong.get(), &result), S_OK);
  EXPECT_EQ(result, -11);
  VARIANT line;
  ASSERT_EQ(get_property(enc21, u"ErrorLine", &line), S_OK);
  // Statements are counted from 1, and the faulty one, "a=b+x", is the second.
  EXPECT_EQ(line.iVal, 2);
  VARIANT checked;
  ASSERT_EQ(call_method(enc21, u"CheckExpress", {bstr_arg(right.get())}, &checked), S_OK);
  EXPECT_EQ(checked.iVal, 0);
  ASSERT_EQ(enc21->get_ErrorLine(&result), S_OK);
  // The successful check in between does not reset the error line, so it still tells of the
  // earlier failure.
  EXPECT_EQ(result, 2);
}

TEST_F(FakeServerClientTest, ErrorMessageIsANewBstrForTheCaller) {
  SHORT code = -11;
  UniqueBstr message;
  // The caller owns the returned BSTR; UniqueBstr frees it.
  ASSERT_EQ(enc21->GetErrorMessage(&code, message.out()), S_OK);
  EXPECT_EQ(message.view(), u"\u4E0D\u5B58\u5728\u5408\u6CD5\u7684\u5BC4\u5B58\u5668\u7B26\u53F7");

  // The parameter is a SHORT pointer, so the first late-bound call passes a reference to `code`,
  // and the later one a plain value.
  VARIANT by_ref;
  VariantInit(&by_ref);
  by_ref.vt = VT_I2 | VT_BYREF;
  by_ref.piVal = &code;
  VARIANT result;
  ASSERT_EQ(call_method(enc21, u"GetErrorMessage", {by_ref}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(std::u16string_view(result.bstrVal, SysStringLen(result.bstrVal)), message.view());
  // Frees the string of this call; `message` holds a separate one.
  VariantClear(&result);

  ASSERT_EQ(call_method(enc21, u"GetErrorMessage", {i2_arg(-20)}, &result), S_OK);
  // For this code the message is built from the number itself.
  EXPECT_EQ(std::u16string_view(result.bstrVal), u"code -20");
  VariantClear(&result);
}

TEST_F(FakeServerClientTest, KeyFilesThroughBothBindings) {
  const std::string base = store.dir().file("set");
  // Widens char by char, which is right for ASCII paths only.
  const std::u16string base16(base.begin(), base.end());
  UniqueBstr file(base16);
  UniqueBstr text(u"a=1");
  UniqueBstr e_express(u"a=a+1");
  // Starts at -1, so the 0 checked below must have been written by the call.
  SHORT result = -1;
  ASSERT_EQ(enc2->Enc_UseCode_2(text.get(), file.get(), key_high.get(), key_low.get(), &result),
            S_OK);
  EXPECT_EQ(result, 0);
  // The server appends the extension itself; the caller passes only the base name.
  EXPECT_EQ(std::filesystem::file_size(base + ".9q"), 16u);

  UniqueBstr vstr(u"AB");
  VARIANT r;
  ASSERT_EQ(call_method(enc2, u"Enc_UseCode_3",
                        {bstr_arg(vstr.get()), bstr_arg(e_express.get()), bstr_arg(text.get()),
                         bstr_arg(file.get()), bstr_arg(key_high.get()), bstr_arg(key_low.get())},
                        &r),
            S_OK);
  EXPECT_EQ(r.iVal, 0);
  // After the first 16 bytes come the characters of "AB" changed by a=a+1: 41 becomes 42 and 42
  // becomes 43, followed by a byte 01.
  EXPECT_EQ(store.dir().read_file("set.9t").substr(16), std::string("\x42\x43\x01", 3));
}

TEST_F(FakeServerClientTest, ObjectsShareModuleStateUntilTheLastGoes) {
  Isoft_enc_21* other = create<Isoft_enc_21>(CLSID_soft_enc_21, IID_Isoft_enc_21);
  ASSERT_NE(other, nullptr);
  UniqueBstr text(u"a=1");
  UniqueBstr wrong(u"b=x");
  SHORT result = -1;
  ASSERT_EQ(enc21->Enc_UseCode_2(text.get(), key_high.get(), key_low.get(), 16, &result), S_OK);
  ASSERT_EQ(result, 0);
  // Only enc21 compiled anything, yet the second object reads the same bytes: the buffer belongs
  // to the module and not to the object.
  EXPECT_EQ(bytes_of(other), bytes_of(enc21));
  ASSERT_EQ(other->CheckExpress(wrong.get(), &result), S_OK);
  ASSERT_EQ(enc21->get_ErrorLine(&result), S_OK);
  EXPECT_EQ(result, 1);

  enc21->Release();  // the other object still reads the buffer
  // Cleared so that TearDown does not release the object a second time.
  enc21 = nullptr;
  EXPECT_EQ(bytes_of(other).size(), 16u);
  other->Release();

  // enc2 is still alive at this point, so it is the release of the last soft_enc_21 object that
  // empties the buffer, not that of the server's last object.
  enc21 = create<Isoft_enc_21>(CLSID_soft_enc_21, IID_Isoft_enc_21);
  ASSERT_EQ(enc21->GetData(0, &result), S_OK);
  EXPECT_EQ(result, -47);  // released with the last object
}

}  // namespace
