// Transfers to and from a clock key's protected area and changes of its two passwords, as
// sequences of protected read and write commands. The caller holds the key lock across a
// whole call, so that no other command reaches the key between its pieces.
#pragma once
#include <cstdint>

#include "keycore/user_key_commands.h"

namespace keyaccess {

// Tries of the second half of a password change before the change is reported half done.
inline constexpr int kSecondHalfTries = 3;

// 0 when address is 0 or more and address + length at most 28 (the data bytes), else
// kAddressOutOfRange.
int check_protected_range(std::int16_t address, std::int16_t length);

// out := data bytes address .. address + length - 1, read in pieces of 16 under the read
// password. A failed piece ends the read with its code: out holds the earlier pieces and
// nothing of the failed piece or later ones. length 0 or less: 0 without an exchange.
int read_protected_area(UserKeyCommands& key, std::uint8_t* out, std::int16_t address,
                        std::int16_t length, const std::uint8_t* password, const char* key_path);

// Writes length bytes of data from address on, in pieces of 6 under the write password.
// A failed piece ends the write with its code; the earlier pieces stay written.
int write_protected_area(UserKeyCommands& key, const std::uint8_t* data, std::int16_t address,
                         std::int16_t length, const std::uint8_t* password, const char* key_path);

// Changes the password at password_address (kWritePasswordAddress or kReadPasswordAddress)
// from old_password to new_password in two 4-byte halves: the first under the old
// password, the second under the half-changed one (new bytes 0-3, old bytes 4-7), tried up
// to kSecondHalfTries times. The first half's failure is returned as it is (nothing
// changed); a second half that never succeeds gives kPasswordMayBeHalfChanged.
int change_protected_password(UserKeyCommands& key, const std::uint8_t* old_password,
                              const std::uint8_t* new_password, std::int16_t password_address,
                              const char* key_path);

}  // namespace keyaccess
