// A master-key operation as every library that enciphers for the publisher makes it:
// NT_KEYLINK loaded by name and its three entries bound for the one operation; around each
// group of calls NT_uOpenDevice, then the master-key lock opened and held, then released and
// closed; the library freed at the end of the operation on every path.
//
// Most callers need only the two whole operations at the bottom. Nothing here compiles:
// callers compile first, let go of the module's compiler, then encipher.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "masterkey/result_codes.h"

namespace masterkey {

inline constexpr const char* kMasterKeyLibraryName = "NT_keylink";

// The entries of NT_KEYLINK, as bound by name.
struct MasterKeyEntries {
  int (*open_device)() = nullptr;                                           // NT_uOpenDevice
  int (*get_id_version)(std::int32_t* id, std::int32_t* version) = nullptr;  // NT_uGetIDVersion
  int (*encipher)(std::int32_t k1, std::int32_t k2, std::uint8_t* data) = nullptr;  // NT_Enc_UseCode
};

// How often the master-key lock is taken when several 8-byte halves are enciphered.
enum class HoldPer {
  kHalf,       // one hold (with its own NT_uOpenDevice) per half: a one-block encipherment
  kOperation,  // one hold over all halves: a set of any length
};

struct EncipherResult {
  int code = 0;            // 0, or the code of the first half that failed
  std::size_t halves = 0;  // halves enciphered and written to the output, from the first
};

// BindMasterKeyLib: loads NT_keylink by name, looking first in the folder of the library that
// contains `caller` (null: the library that links this code), and binds the three entries.
// The library is freed when the object goes.
class MasterKeyLibrary {
 public:
  explicit MasterKeyLibrary(const void* caller = nullptr);
  ~MasterKeyLibrary();
  MasterKeyLibrary(const MasterKeyLibrary&) = delete;
  MasterKeyLibrary& operator=(const MasterKeyLibrary&) = delete;

  // All three entries were found; entries() may be used only then.
  bool bound() const { return bound_; }
  const MasterKeyEntries& entries() const { return entries_; }

 private:
  void* handle_ = nullptr;
  MasterKeyEntries entries_;
  bool bound_ = false;
};

// MasterKeyHold and the master key's operations over bound entries.
class MasterKey {
 public:
  explicit MasterKey(const MasterKeyEntries& entries) : entries_(entries) {}

  // NT_uOpenDevice, then `calls` with the master-key lock held; returns what `calls` returns,
  // or kMasterKeyLockUnavailable (and no call) when the lock cannot be taken.
  int hold(const std::function<int(const MasterKeyEntries&)>& calls) const;

  // One hold around NT_uGetIDVersion; id and version are written only on 0.
  int get_id_version(std::int32_t& id, std::int32_t& version) const;

  // Enciphers plain in 8-byte halves (as many as both plain and out hold whole) under the
  // custom key (k1, k2), writing each half to the same place in out as soon as it is done.
  // The first failing half stops the work: it and the halves after it are not written.
  // plain and out may be the same bytes (enciphering in place).
  EncipherResult encipher(std::int32_t k1, std::int32_t k2, std::span<const std::uint8_t> plain,
                          std::span<std::uint8_t> out, HoldPer holds) const;

 private:
  int encipher_half(std::int32_t k1, std::int32_t k2, std::span<const std::uint8_t> plain,
                    std::span<std::uint8_t> out, std::size_t half) const;

  MasterKeyEntries entries_;
};

// Whole operations: bind, hold(s), free. kMasterKeyLibraryMissing when the binding fails,
// before any entry is called.
int master_key_id_version(std::int32_t& id, std::int32_t& version, const void* caller = nullptr);
EncipherResult master_key_encipher(std::int32_t k1, std::int32_t k2, std::span<const std::uint8_t> plain,
                                   std::span<std::uint8_t> out, HoldPer holds,
                                   const void* caller = nullptr);

}  // namespace masterkey
