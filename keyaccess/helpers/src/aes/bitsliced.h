// The cipher's steps on four blocks at once in bit planes: plane j holds bit j of all 64
// bytes, byte p of block k at bit 16k + p. Every step is a fixed sequence of logical
// operations and shifts, so neither its time nor its memory accesses depend on the bytes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace keyaccess::aes::bitsliced {

inline constexpr std::size_t kBlocks = 4;
inline constexpr std::size_t kBytes = 16 * kBlocks;

using Planes = std::array<std::uint64_t, 8>;

Planes load(const std::uint8_t* bytes);  // kBytes bytes
void store(const Planes& planes, std::uint8_t* bytes);

// The same 16 bytes (a round key) in every block.
Planes load_repeated(const std::uint8_t* block);

void add(Planes& state, const Planes& key);
void sub_bytes(Planes& state);
void inv_sub_bytes(Planes& state);
void shift_rows(Planes& state);
void inv_shift_rows(Planes& state);
void mix_columns(Planes& state);
void inv_mix_columns(Planes& state);

}  // namespace keyaccess::aes::bitsliced
