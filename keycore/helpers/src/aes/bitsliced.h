// AES-128 on eight blocks at once in bit planes. Plane j holds bit j of all 128 bytes:
// blocks 4h to 4h + 3 in 64-bit half h, the byte of row r and column c of block 4h + k at
// bit 16r + 4c + k of its half. A row of the state is then one 16-bit lane: MixColumns
// moves whole lanes, and turning a row by whole columns rotates its lane. The rounds leave
// ShiftRows out and keep count of how far the rows stand turned instead. Every step is a
// fixed sequence of logical operations, shifts and lane moves, so neither its time nor its
// memory accesses depend on the bytes or the key.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "keycore/aes/aes128.h"

namespace keyaccess::aes::bitsliced {

inline constexpr std::size_t kBlocks = 8;
inline constexpr std::size_t kBytes = kBlockSize * kBlocks;

// Two 64-bit halves; plain logic on it compiles to vector registers where the processor
// has them, and to pairs of ordinary ones elsewhere.
using Plane = std::uint64_t __attribute__((vector_size(16)));
using Planes = std::array<Plane, 8>;
using KeyPlanes = std::array<Planes, kRounds + 1>;

Planes load(const std::uint8_t* bytes);  // kBytes bytes
void store(const Planes& planes, std::uint8_t* bytes);

// Round keys in byte form, each repeated in every block, as the cipher or its inverse
// adds them.
KeyPlanes encryption_keys(const RoundKeys& keys);
KeyPlanes decryption_keys(const RoundKeys& keys);

// The cipher, or with the round keys of the equivalent inverse cipher its inverse.
void encrypt(const KeyPlanes& keys, Planes& state);
void decrypt(const KeyPlanes& keys, Planes& state);

}  // namespace keyaccess::aes::bitsliced
