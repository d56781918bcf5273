// Texts and byte runs in the user key's 512-byte memory, one byte exchange at a time. The
// byte functions are the caller's, so that each byte runs in whatever hold the caller takes.
#pragma once
#include <cstdint>
#include <functional>

#include "keycore/result_codes.h"
#include "keycore/runs/decode_key.h"

namespace keyaccess {

// The string functions reach addresses up to 510; the last byte is for byte access only.
inline constexpr int kStringEnd = 511;
inline constexpr int kSlotCount = 64;

using ReadKeyByte = runs::MemoryByteReader;  // (address, value out)
using WriteKeyByte = std::function<int(std::int16_t address, std::uint8_t value)>;
// A slot's key has the byte order of the decode key in slot 0.
using SlotKey = runs::DecodeKey;

// out (length + 1 bytes) := the non-zero bytes of address .. address + length - 1,
// terminated. address + length above 511: kStringOutOfRange with out untouched. A failed
// byte ends the read with its code; out then holds the text read so far, terminated.
int read_memory_string(const ReadKeyByte& read, char* out, std::int16_t address, int length);

// Writes the characters of text (not its terminator) from address on and returns their
// number. A failed byte ends the write with its code; earlier bytes stay written.
int write_memory_string(const WriteKeyByte& write, const char* text, std::int16_t address);

// n bytes from address on into out; 0 or the first failure's code.
int read_key_bytes(const ReadKeyByte& read, std::int16_t address, std::uint8_t* out, int n);

inline bool slot_in_range(int slot) { return slot >= 0 && slot < kSlotCount; }

// kSlotOutOfRange for a slot outside 0-63 before any exchange; else the key of slot i:
// bytes 8i+3, 8i+2, 8i+1, 8i, 8i+7, 8i+6, 8i+5, 8i+4.
int read_slot_key(const ReadKeyByte& read, int slot, SlotKey& key);

}  // namespace keyaccess
