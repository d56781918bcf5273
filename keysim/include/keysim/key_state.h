// State of one simulated key, as kept in its state file.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace keysim {

enum class KeyKind : std::uint8_t { User, Master };

struct FaultSettings {
  bool fail_open = false;     // the device path cannot be opened
  bool fail_send = false;     // every set-feature fails
  bool fail_receive = false;  // every get-feature fails
  std::uint32_t fail_next = 0;  // the next N sends fail, then the key works again
  int force_status = -1;        // 0..255: every answer carries this status byte
  bool operator==(const FaultSettings&) const = default;
};

// Size of a feature report of a simulated key: the report id and 32 bytes.
inline constexpr std::size_t kReportLength = 33;
inline constexpr std::size_t kAnswerLength = kReportLength - 1;
inline constexpr std::uint8_t kReadReportId = 1;
inline constexpr std::uint8_t kWriteReportId = 2;

inline constexpr std::size_t kMemorySize = 512;
inline constexpr std::size_t kProtectedSize = 44;
inline constexpr std::size_t kPasswordLength = 8;
inline constexpr std::size_t kProtectedDataSize = 28;      // data bytes 0-27
inline constexpr std::size_t kWritePasswordAddress = 28;   // 28-35
inline constexpr std::size_t kReadPasswordAddress = 36;    // 36-43

inline constexpr std::uint8_t kUserKeyVersion = 16;
inline constexpr std::uint8_t kMasterKeyVersion = 17;
inline constexpr std::uint8_t kJumpKeyType = 3;   // runs blocks with jumps between blocks
inline constexpr std::uint8_t kClockKeyType = 6;  // has the password-protected area

// Value of both protected-area passwords when a simulated clock key leaves the factory
// (as a key password: "5A3C9E17", "5A3C9E17"), the value that keytool assumes for a key
// whose passwords it never changed.
inline constexpr std::array<std::uint8_t, kPasswordLength> kFactoryPassword = {
    0x5A, 0x3C, 0x9E, 0x17, 0x5A, 0x3C, 0x9E, 0x17};

struct KeyState {
  KeyKind kind = KeyKind::User;
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
  std::uint32_t id = 0;
  std::uint8_t version = kUserKeyVersion;  // user keys 16 or 32, master keys 17
  std::uint8_t type = kJumpKeyType;      // 3: jumps between blocks, 6: clock key
  std::uint32_t id1 = 0;      // the two identifiers of the type query
  std::uint32_t id2 = 0;
  std::array<std::uint8_t, kMemorySize> memory{};
  // Clock keys: 0-27 data, 28-35 write password, 36-43 read password.
  std::array<std::uint8_t, kProtectedSize> protected_area{};
  std::array<std::uint8_t, kAnswerLength> last_answer{};
  FaultSettings faults;
  bool log_exchanges = false;  // append each report to "<name>.log" beside the state file
  bool operator==(const KeyState&) const = default;
};

// A user key or master key as it leaves the factory (identifiers from the build settings,
// protected-area passwords at their factory value).
KeyState make_user_key(std::uint32_t id, std::uint8_t version = kUserKeyVersion,
                       std::uint8_t type = kJumpKeyType);
KeyState make_master_key(std::uint32_t id);

// A user key provisioned for a custom key: its decode key deciphers what a master key
// enciphers under (code1, code2).
void provision_custom_key(KeyState& key, std::uint32_t code1, std::uint32_t code2);

// Readable text form of the state file; parse_state refuses text that format_state would
// not produce in substance (unknown or repeated fields, bad numbers, missing fields).
std::string format_state(const KeyState& key);
std::optional<KeyState> parse_state(std::string_view text);

// The key's side of one command. request holds the report bytes after the report id
// (request[0] is the first header byte; missing bytes count as 0); the result is the answer,
// status byte first. The key's state changes as the command says (memory writes); the
// caller keeps the answer as the last answer and applies faults.
std::array<std::uint8_t, kAnswerLength> answer_command(KeyState& key,
                                                       std::span<const std::uint8_t> request);

}  // namespace keysim
