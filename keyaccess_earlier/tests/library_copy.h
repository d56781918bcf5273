// A copy of libqorv_Ex3.so in a folder of its own, beside a chosen NT_KEYDRV3 or none, loaded
// for one test: how the exports behave when the device library or one of its entries is
// missing.
#pragma once
#include <memory>
#include <string>

#include "testsupport/loaded_library.h"
#include "testsupport/scratch_dir.h"

namespace qorv_ex3_test {

class LibraryCopy {
 public:
  // device_library: the NT_KEYDRV3 to put beside the copy; empty for none.
  explicit LibraryCopy(const std::string& device_library);

  template <class F>
  F* get(const char* name) const {
    return library_->symbol<F*>(name);
  }
  // The NT_KEYDRV3 beside the copy.
  std::string device_file() const { return folder_.file("libNT_KEYDRV3.so"); }

 private:
  testsupport::ScratchDir folder_;
  std::unique_ptr<testsupport::LoadedLibrary> library_;
};

// The NT_KEYDRV3 of the stand-in without one entry.
std::string device_without(const std::string& entry);

}  // namespace qorv_ex3_test

// An export of a LibraryCopy, with the signature of the one in qorv_ex3.h.
#define QORV_EX3_CALL(copy, name) ((copy).get<decltype(::name)>(#name))
