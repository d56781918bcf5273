#include "masterkey/master_key_session.h"
#include "platform/library.h"

namespace masterkey {
namespace {

// An address inside the library that links this code: its folder is where NT_KEYLINK lies.
void own_module_anchor() {}

template <class Entry>
bool bind(void* handle, const char* name, Entry& entry) {
  entry = reinterpret_cast<Entry>(platform::library_symbol(handle, name));
  return entry != nullptr;
}

}  // namespace

MasterKeyLibrary::MasterKeyLibrary(const void* caller) {
  if (!caller) caller = reinterpret_cast<const void*>(&own_module_anchor);
  handle_ = platform::load_library(kMasterKeyLibraryName, caller);
  if (!handle_) return;
  // Every entry is taken, so that a library lacking one is refused before anything is called.
  const bool encipher = bind(handle_, "NT_Enc_UseCode", entries_.encipher);
  const bool identity = bind(handle_, "NT_uGetIDVersion", entries_.get_id_version);
  const bool open = bind(handle_, "NT_uOpenDevice", entries_.open_device);
  bound_ = encipher && identity && open;
}

MasterKeyLibrary::~MasterKeyLibrary() { platform::free_library(handle_); }

int master_key_id_version(std::int32_t& id, std::int32_t& version, const void* caller) {
  MasterKeyLibrary library(caller);
  if (!library.bound()) return kMasterKeyLibraryMissing;
  return MasterKey(library.entries()).get_id_version(id, version);
}

EncipherResult master_key_encipher(std::int32_t k1, std::int32_t k2, std::span<const std::uint8_t> plain,
                                   std::span<std::uint8_t> out, HoldPer holds, const void* caller) {
  MasterKeyLibrary library(caller);
  if (!library.bound()) return {kMasterKeyLibraryMissing, 0};
  return MasterKey(library.entries()).encipher(k1, k2, plain, out, holds);
}

}  // namespace masterkey
