/*
 * Drives class activation through its failure results, with a registry kept in a scratch directory
 * of the test. The fixture writes a class's server path there, then asks for an object of that
 * class; each status tells how far activation got: no usable entry, a library that does not load,
 * or one without class objects.
 */
#include "com/activation.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "testsupport/scratch_dir.h"

namespace {

using namespace com;
namespace registry = platform::registry;

constexpr CLSID kClass = {
    0x11112222, 0x3333, 0x4444, {0x55, 0x55, 0x66, 0x66, 0x77, 0x77, 0x88, 0x88}};

class ActivationTest : public testing::Test {
 protected:
  void register_server(const std::string& path) {
    ASSERT_TRUE(registry::set_value(registry::Hive::ClassesRoot,
                                    "CLSID\\" + to_string(kClass) + "\\InprocServer32", "", path));
  }
  HRESULT create(DWORD context = CLSCTX_INPROC_SERVER) {
    // Starts as a non-null pointer, so a null afterwards proves that the failed call wrote it.
    object = reinterpret_cast<void*>(1);
    return CoCreateInstance(kClass, nullptr, context, IID_IUnknown, &object);
  }

  testsupport::ScratchDir store;
  // Must follow store, whose path it takes while being constructed.
  testsupport::ScopedEnv registry_dir{"QORV_REGISTRY_DIR", store.path()};
  void* object = nullptr;
};

TEST_F(ActivationTest, ClassWithoutEntryIsNotRegistered) {
  EXPECT_EQ(create(), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
}

TEST_F(ActivationTest, OnlyInProcessServersAreKnown) {
  register_server("libm.so.6");
  EXPECT_EQ(create(CLSCTX_LOCAL_SERVER), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
}

TEST_F(ActivationTest, LibraryThatDoesNotLoad) {
  register_server(store.file("missing.so"));
  EXPECT_EQ(create(), CO_E_DLLNOTFOUND);
  // An empty path counts as no registration, not as a library that fails to load.
  register_server("");
  EXPECT_EQ(create(), REGDB_E_CLASSNOTREG);
}

TEST_F(ActivationTest, LibraryWithoutClassObjects) {
  register_server("libm.so.6");
  EXPECT_EQ(create(CLSCTX_ALL), CO_E_ERRORINDLL);
  EXPECT_EQ(object, nullptr);
}

TEST_F(ActivationTest, NullOutput) {
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
            E_POINTER);
  EXPECT_EQ(CoGetClassObject(kClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, nullptr),
            E_POINTER);
}

TEST_F(ActivationTest, InitialiseAndUninitialise) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

}  // namespace
