// belmar_2 as its clients reach it: created by class identifier through the runtime.
#include <gtest/gtest.h>

#include <filesystem>

#include "server_fixture.h"
#include "testsupport/loaded_library.h"

namespace {

using namespace client;
using namespace belmar_2;

// The arguments shared by the tests. The two objects under test, enc2 and enc21, come from the
// base fixture.
class ServerClientTest : public ServerFixture {
 protected:
  UniqueBstr text{u"a=1"};
  UniqueBstr key{u"1234ABCD"};
  UniqueBstr empty;
};

TEST_F(ServerClientTest, InterfacesOfEachClass) {
  ComPtr<IUnknown> unknown;
  ComPtr<IDispatch> dispatch;
  ComPtr<IUnknown> none;
  EXPECT_EQ(enc2->QueryInterface(IID_IUnknown, unknown.out()), S_OK);
  EXPECT_EQ(enc2->QueryInterface(IID_IDispatch, dispatch.out()), S_OK);
  // The dispatch interface is the same pointer as the object's own interface, so late-bound and
  // direct callers use one vtable.
  EXPECT_EQ(static_cast<void*>(dispatch.get()), static_cast<void*>(enc2.get()));
  // Each class refuses the other's interface, and the shared pointer must still be null after all
  // three refusals.
  EXPECT_EQ(enc2->QueryInterface(IID_Isoft_enc_21, none.out()), E_NOINTERFACE);
  EXPECT_EQ(enc21->QueryInterface(IID_Isoft_enc_2, none.out()), E_NOINTERFACE);
  EXPECT_EQ(enc21->QueryInterface(IID_IClassFactory, none.out()), E_NOINTERFACE);
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(enc21->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ServerClientTest, WithoutAMasterKeyTheMasterKeyMembersReportIt) {
  keys.add_user_key("user", 5);  // not taken for a master key
  LONG id = 0;
  SHORT version = 0;
  SHORT result = 0;
  // Failures of the master key travel in the output value while the call itself returns S_OK, so a
  // client must look at both.
  EXPECT_EQ(enc2->get_ID(&id), S_OK);
  EXPECT_EQ(id, -92);
  EXPECT_EQ(enc2->get_Version(&version), S_OK);
  EXPECT_EQ(version, -92);

  // Taken before the failing call, because a refused encipherment must leave the earlier result in
  // place.
  const auto before = dec_data();
  EXPECT_EQ(enc2->Enc_UseCode(text.get(), 1, 2, &result), S_OK);
  EXPECT_EQ(result, -92);
  EXPECT_EQ(dec_data(), before);

  EXPECT_EQ(enc21->Enc_UseCode_2(text.get(), key.get(), key.get(), 16, &result), S_OK);
  EXPECT_EQ(result, -92);
  // The buffer holds zeros where nothing was enciphered, never stale or uninitialised bytes.
  EXPECT_EQ(get_data(enc21.get()), std::vector<std::uint8_t>(16, 0));

  // A fresh folder, so that finding it empty below shows that neither file member left anything
  // behind.
  const testsupport::ScratchDir folder;
  UniqueBstr file = bstr(folder.file("set"));
  EXPECT_EQ(enc2->Enc_UseCode_2(text.get(), file.get(), key.get(), key.get(), &result), S_OK);
  EXPECT_EQ(result, -92);
  EXPECT_EQ(enc2->Enc_UseCode_3(text.get(), text.get(), text.get(), file.get(), key.get(),
                                key.get(), &result),
            S_OK);
  EXPECT_EQ(result, -92);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  // Loaded for each operation and freed again.
  EXPECT_FALSE(testsupport::library_is_loaded(NT_KEYLINK_FILE));
}

TEST_F(ServerClientTest, CompilerMembersNeedNoMasterKey) {
  SHORT result = 0;
  EXPECT_EQ(enc21->mycount(text.get(), &result), S_OK);
  // One statement already takes 16, the size of a whole instruction block.
  EXPECT_EQ(result, 16);
  EXPECT_EQ(enc21->CheckExpress(text.get(), &result), S_OK);
  EXPECT_EQ(result, 0);
  // The error code is passed by address, and the message comes back as a new string that
  // UniqueBstr takes over.
  SHORT code = -11;
  UniqueBstr message;
  EXPECT_EQ(enc21->GetErrorMessage(&code, message.out()), S_OK);
  EXPECT_EQ(message.view(), u"不存在合法的寄存器符号");
}

TEST_F(ServerClientTest, EmptyArgumentsNeedNeitherCompilerNorMasterKey) {
  SHORT result = 0;
  EXPECT_EQ(enc21->mycount(empty.get(), &result), S_OK);
  EXPECT_EQ(result, -46);
  // A null BSTR counts as an empty string by COM convention, so it gives the same -46 as the empty
  // argument above.
  EXPECT_EQ(enc21->CheckExpress(nullptr, &result), S_OK);
  EXPECT_EQ(result, -46);
  EXPECT_EQ(enc21->Enc_UseCode_2(text.get(), nullptr, key.get(), 16, &result), S_OK);
  EXPECT_EQ(result, -46);
  // Without a master key a valid call gives -92, so -46 here shows that arguments are checked
  // before the library is loaded.
  EXPECT_EQ(enc2->Enc_UseCode_2(text.get(), nullptr, key.get(), key.get(), &result), S_OK);
  EXPECT_EQ(result, -46);
}

TEST_F(ServerClientTest, NullOutputPointers) {
  EXPECT_EQ(enc2->get_ID(nullptr), E_POINTER);
  EXPECT_EQ(enc21->mycount(text.get(), nullptr), E_POINTER);
  // Starts as a non-null junk pointer, its own address. The null expected below can then only come
  // from the method, which has to clear its output even when it returns E_POINTER.
  BSTR message = reinterpret_cast<BSTR>(&message);
  EXPECT_EQ(enc21->GetErrorMessage(nullptr, &message), E_POINTER);
  EXPECT_EQ(message, nullptr);
}

TEST_F(ServerClientTest, LateBoundCallsReachTheSameMembers) {
  VARIANT result;
  // Lower case on purpose, like the upper-case MYCOUNT below: names are looked up without regard
  // to case.
  ASSERT_EQ(get_property(enc2.get(), u"id", &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, -92);
  ASSERT_EQ(get_property(enc2.get(), u"Version", &result), S_OK);
  // The variant type follows the member's own output type: LONG gives VT_I4 for the identifier,
  // SHORT gives VT_I2 here.
  EXPECT_EQ(result.vt, VT_I2);
  EXPECT_EQ(result.iVal, -92);
  ASSERT_EQ(call_method(enc21.get(), u"MYCOUNT", {bstr_arg(nullptr)}, &result), S_OK);
  EXPECT_EQ(result.iVal, -46);
  ASSERT_EQ(call_method(enc21.get(), u"GetData", {i4_arg(3)}, &result), S_OK);
  EXPECT_EQ(result.iVal, -47);
  // A wrong number of arguments is refused by the dispatch call itself, unlike the -47 above,
  // which arrives as an ordinary result.
  EXPECT_EQ(call_method(enc21.get(), u"GetData", {}, &result), DISP_E_BADPARAMCOUNT);
  // ID belongs to the other class, so each object resolves just its own names.
  EXPECT_EQ(call_method(enc21.get(), u"ID", {}, &result), DISP_E_UNKNOWNNAME);
}

TEST_F(ServerClientTest, LiveObjectsAndLocksKeepTheLibrary) {
  EXPECT_EQ(server->can_unload_now(), S_FALSE);
  enc2.reset();
  // enc21 is still alive, and one object is enough to keep the library loaded.
  EXPECT_EQ(server->can_unload_now(), S_FALSE);
  enc21.reset();
  EXPECT_EQ(server->can_unload_now(), S_OK);

  ComPtr<IClassFactory> factory;
  ASSERT_EQ(server->get_class_object(CLSID_soft_enc_21, IID_IClassFactory, factory.out()), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(server->can_unload_now(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  // The factory pointer is still held here, yet the library may unload: a class object alone does
  // not count, so a client that keeps one must use LockServer.
  EXPECT_EQ(server->can_unload_now(), S_OK);
}

TEST_F(ServerClientTest, ClassObjects) {
  ComPtr<IClassFactory> factory;
  // An interface identifier in place of a class identifier stands for an unknown class. The next
  // call has a known class but an interface its factory lacks, which gives a different error.
  EXPECT_EQ(server->get_class_object(IID_Isoft_enc_2, IID_IClassFactory, factory.out()),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(server->get_class_object(CLSID_soft_enc_2, IID_IDispatch, factory.out()), E_NOINTERFACE);
  ASSERT_EQ(CoGetClassObject(CLSID_soft_enc_2, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             factory.out()),
            S_OK);
  ComPtr<IUnknown> object;
  // A non-null outer object asks for aggregation, which is refused even though IUnknown is
  // requested, as the aggregation rules demand.
  EXPECT_EQ(factory->CreateInstance(enc2.get(), IID_IUnknown, object.out()), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_Isoft_enc_21, object.out()), E_NOINTERFACE);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_Isoft_enc_2, object.out()), S_OK);
  EXPECT_NE(object.get(), nullptr);
}

}  // namespace
