/*
 * Works on a user key through KeyAccess: checks its presence and version, tests its memory, moves
 * strings to and from it and gathers the texts that describe it. Protected strings go in one NT_
 * call with h1 and h2, plain ones byte by byte. RequireUserKey and ReadKeyInfo share
 * TestKeyMemory, which writes to the key but puts the old byte back.
 */
#include "keytool/key_routines.h"

#include <vector>

#include "keycore/result_codes.h"
#include "keytool/compiler_control.h"
#include "keytool/key_access.h"
#include "keytool/prompt.h"
#include "keytool/result_codes.h"
#include "masterkey/result_codes.h"

namespace keytool {
namespace {

// Stops at the first zero byte or after count bytes, so a buffer without a zero is read no further
// than count.
std::string UpToZero(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && bytes[i] != 0; ++i) text += static_cast<char>(bytes[i]);
  return text;
}

}  // namespace

bool RequireUserKey(KeyAccess& keys, UserPrompt& prompt, const std::string& key_path, bool test_memory,
                    std::int32_t version, std::int32_t* id_out) {
  std::int32_t id = 0;
  std::int32_t found = 0;
  // A failed call and a wrong version get the same message, that of kNoKey. key_path plays no part
  // here, only in the memory test.
  if (keys.GetIDVersion(id, found) != 0 || found != version) {
    ShowError(prompt, keyaccess::kNoKey);
    return false;
  }
  // id_out may be null. It is filled before the memory test, so it can hold an id even when the
  // function returns false.
  if (id_out) *id_out = id;
  if (test_memory) {
    const std::int32_t code = TestKeyMemory(keys, kMemoryTestAddress, key_path);
    if (code != 0) {
      ShowError(prompt, code);
      return false;
    }
  }
  return true;
}

// Proves that a byte can be changed and put back: read it, write a probe, read that, write the old
// value, read again. A failure code from the key is returned as it is; a mismatch gives
// kMemoryProbeNotRead or kMemoryNotRestored.
std::int32_t TestKeyMemory(KeyAccess& keys, std::int32_t address, const std::string& key_path) {
  std::uint8_t old = 0;
  if (const std::int32_t code = keys.BReadEx(address, old, key_path); code != 0) return code;
  // The probe must differ from the stored byte, or a write without effect would go unnoticed: 123
  // is probed with 111, any other value with 123.
  const std::uint8_t probe = old == 123 ? 111 : 123;
  // From the probe's write on, a failure first tries to put the old value back.
  const auto restored = [&](std::int32_t code) {
    // The result of this write is ignored so that the caller gets the code of the first failure.
    keys.BWriteEx(old, address, key_path);
    return code;
  };
  if (const std::int32_t code = keys.BWriteEx(probe, address, key_path); code != 0) return restored(code);
  std::uint8_t value = 0;
  if (const std::int32_t code = keys.BReadEx(address, value, key_path); code != 0) return restored(code);
  if (value != probe) return restored(kMemoryProbeNotRead);
  if (const std::int32_t code = keys.BWriteEx(old, address, key_path); code != 0) return restored(code);
  // The old value has just been written, so a failed read leaves nothing to restore.
  if (const std::int32_t code = keys.BReadEx(address, value, key_path); code != 0) return code;
  return value == old ? 0 : kMemoryNotRestored;
}

std::int32_t ReadKeyString(KeyAccess& keys, std::int32_t start, std::int32_t count, std::string& text,
                           bool protected_area, const std::string& h1, const std::string& h2,
                           const std::string& key_path) {
  const std::size_t size = count > 0 ? static_cast<std::size_t>(count) : 0;
  // The extra byte keeps the buffer from being empty when size is 0.
  std::vector<std::uint8_t> buffer(size + 1, 0);
  if (protected_area) {
    const std::int32_t code = keys.NT_BReadEx(buffer.data(), start, count, h1, h2, key_path);
    if (code == 0) text = UpToZero(buffer.data(), size);
    return code;
  }
  // text is left alone unless every byte was read.
  for (std::size_t i = 0; i < size; ++i)
    if (const std::int32_t code = keys.BReadEx(start + static_cast<std::int32_t>(i), buffer[i], key_path);
        code != 0)
      return code;
  text = UpToZero(buffer.data(), size);
  return 0;
}

std::int32_t WriteKeyString(KeyAccess& keys, std::int32_t start, const std::string& text, bool protected_area,
                            const std::string& h1, const std::string& h2, const std::string& key_path) {
  if (text.empty()) return masterkey::kEmptyArgument;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  if (protected_area) return keys.NT_BWriteEx(bytes, start, length, h1, h2, key_path);
  // Stops at the first failure, with the earlier bytes already written.
  for (std::int32_t i = 0; i < length; ++i)
    if (const std::int32_t code = keys.BWriteEx(bytes[i], start + i, key_path); code != 0) return code;
  return 0;
}

std::string KeyModelNameOf(std::int32_t version) {
  switch (version) {
    case 16: return "QV-16型";
    case 32: return "QV-32型";
    default: return "";
  }
}

KeyInfo ReadKeyInfo(KeyAccess& keys, MasterKeyControl& master, const std::string& key_path) {
  KeyInfo info;
  if (master.Version() == kMasterKeyVersion) {
    info.master_version = std::to_string(kMasterKeyVersion);
    info.master_id = std::to_string(master.ID());
  }
  std::int32_t id = 0;
  std::int32_t version = 0;
  // Each early return hands back what is filled so far; empty user fields mean that no key of
  // version 16 or 32 answered.
  if (keys.GetIDVersionEx(id, version, key_path) != 0) return info;
  if (version != 16 && version != 32) return info;
  info.user_version = std::to_string(version);
  // The id is shown as unsigned, so -1 appears as 4294967295.
  info.user_id = std::to_string(static_cast<std::uint32_t>(id));
  info.model = KeyModelNameOf(version);
  std::int32_t type = 0;
  info.clock = keys.GetVersion_2(type, key_path) == 0 && type == kClockKeyType ? "带时钟锁" : "非时钟锁";
  info.memory = TestKeyMemory(keys, kMemoryTestAddress, key_path) == 0 ? "E型" : "无效";
  return info;
}

}  // namespace keytool
