// The passwords that keytool set on clock keys: table SetKeyTimer_tb of SN_29.mdb, one row
// per key, found by the key's short ID (its 32-bit ID, unsigned).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace keytool {

class SqliteDb;

// Each half of both passwords of a clock key that keytool never changed.
inline constexpr const char* kFactoryPasswordHalf = "5A3C9E17";

struct ClockKeyPasswords {
  std::string read1, read2;    // 8 hexadecimal digits each
  std::string write1, write2;
};

class ClockKeyStore {
 public:
  explicit ClockKeyStore(SqliteDb& db) : db_(db) {}

  // The key's row; nullopt when there is none (or on an error, see failed).
  std::optional<ClockKeyPasswords> Find(std::uint32_t short_id, bool* failed = nullptr);
  // Stores a changed password with its time of change (text) in the key's row, which is
  // created with the factory value for the other password when missing. False on an error.
  bool StoreReadPassword(std::uint32_t short_id, const std::string& h1, const std::string& h2,
                         const std::string& changed);
  bool StoreWritePassword(std::uint32_t short_id, const std::string& h1, const std::string& h2,
                          const std::string& changed);

 private:
  enum class Password { Read, Write };
  bool Store(Password which, std::uint32_t short_id, const std::string& h1, const std::string& h2,
             const std::string& changed);
  SqliteDb& db_;
};

}  // namespace keytool
