// keytool's routines over the keys that several pages share: requiring a user key, the memory
// self-test, byte strings of key memory, and what the key information panel shows.
#pragma once
#include <cstdint>
#include <string>

namespace keytool {

class KeyAccess;
class MasterKeyControl;
class UserPrompt;

inline constexpr std::int32_t kUserKeyVersion = 16;
inline constexpr std::int32_t kMasterKeyVersion = 17;
inline constexpr std::int32_t kClockKeyType = 6;
// The byte that the memory test probes.
inline constexpr std::int32_t kMemoryTestAddress = 511;

// True when the first user key found answers with that version and, with test_memory, its
// byte 511 passes TestKeyMemory on key_path; otherwise the error is shown (-92 for a
// missing key or another version) and false comes back. id_out receives the key's ID.
bool RequireUserKey(KeyAccess& keys, UserPrompt& prompt, const std::string& key_path, bool test_memory,
                    std::int32_t version, std::int32_t* id_out = nullptr);

// 0 when the byte at address can be changed and restored; the first failure's code,
// kMemoryProbeNotRead when the probe does not read back, kMemoryNotRestored when the old
// value does not (result_codes.h). Whatever fails after the probe was written, the old
// value is written back before the code is returned.
std::int32_t TestKeyMemory(KeyAccess& keys, std::int32_t address, const std::string& key_path);

// Reads count bytes from start: of the key's memory one byte at a time, or of a clock
// key's protected area in one call with the password (h1, h2). text gets the bytes up to
// the first zero byte; on a failure the first code comes back and text stays as it was.
std::int32_t ReadKeyString(KeyAccess& keys, std::int32_t start, std::int32_t count, std::string& text,
                           bool protected_area, const std::string& h1, const std::string& h2,
                           const std::string& key_path);
// Writes the bytes of text from start (without a terminating zero); masterkey's
// kEmptyArgument for an empty text, otherwise 0 or the first failure's code, the bytes
// before it staying written.
std::int32_t WriteKeyString(KeyAccess& keys, std::int32_t start, const std::string& text, bool protected_area,
                            const std::string& h1, const std::string& h2, const std::string& key_path);

// The model name shown for a user key of version 16 or 32; empty for other versions.
std::string KeyModelNameOf(std::int32_t version);

// What the key information panel shows (UTF-8); empty texts for what is not there.
struct KeyInfo {
  std::string master_id;       // signed decimal
  std::string master_version;  // "17"
  std::string user_id;         // unsigned decimal
  std::string user_version;    // "16" or "32"
  std::string model;
  std::string clock;           // "带时钟锁" or "非时钟锁"
  std::string memory;          // "E型" or "无效"
};
KeyInfo ReadKeyInfo(KeyAccess& keys, MasterKeyControl& master, const std::string& key_path);

}  // namespace keytool
