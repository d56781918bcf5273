// A copy of libqorv_Ex3.so in a folder of its own, beside a chosen NT_KEYDRV3 or none, loaded
// for one test: how the exports behave when the device library or one of its entries is
// missing.
#pragma once
#include <string>

#include "testsupport/scratch_dir.h"

namespace qorv_ex3_test {

class LibraryCopy {
 public:
  // device_library: the NT_KEYDRV3 to put beside the copy; empty for none.
  explicit LibraryCopy(const std::string& device_library);
  ~LibraryCopy();
  LibraryCopy(const LibraryCopy&) = delete;
  LibraryCopy& operator=(const LibraryCopy&) = delete;

  template <class F>
  F* get(const char* name) const {
    return reinterpret_cast<F*>(symbol(name));
  }
  // The NT_KEYDRV3 beside the copy.
  std::string device_file() const { return folder_.file("libNT_KEYDRV3.so"); }

 private:
  void* symbol(const char* name) const;
  testsupport::ScratchDir folder_;
  void* handle_ = nullptr;
};

// The NT_KEYDRV3 of the stand-in without one entry.
std::string device_without(const std::string& entry);
// True when the library file is loaded in this process.
bool is_loaded(const std::string& file);

}  // namespace qorv_ex3_test

// Calls an export of a LibraryCopy with the signature of the one in qorv_ex3.h.
#define QORV_EX3_CALL(copy, name) ((copy).get<decltype(::name)>(#name))
