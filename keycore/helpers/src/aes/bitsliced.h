// AES-128 in bit planes: plane j holds bit j of every byte of the state, so that the S-box
// is a circuit of logical operations on eight words and every step is a fixed sequence of
// logical operations, shifts, lane moves and multiplications by constants; neither its time
// nor its memory accesses depend on the bytes or the key.
//
// In both forms a plane is made of 16-bit lanes, lane r holding row r of the state, so that
// MixColumns moves whole lanes and turning a row by whole columns moves bits within its
// lane.
// - Eight blocks (Plane): two 64-bit halves, blocks 4h to 4h + 3 in half h, the byte of row
//   r and column c of block 4h + k at bit 16r + 4c + k of its half.
// - One block (BlockPlane): one 64-bit word, the byte of row r and column c at bit 16r + c.
//   Above those four bits of every lane, bits 4 to 11 are clear; bits 12 to 15 may carry
//   anything, which no step brings down.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "keycore/aes/aes128.h"

namespace keyaccess::aes::bitsliced {

inline constexpr std::size_t kBlocks = 8;
inline constexpr std::size_t kBytes = kBlockSize * kBlocks;

// Plain logic on it compiles to vector registers where the processor has them, and to
// pairs of ordinary ones elsewhere.
using Plane = std::uint64_t __attribute__((vector_size(16)));
using Planes = std::array<Plane, 8>;
using KeyPlanes = std::array<Planes, kRounds + 1>;

using BlockPlane = std::uint64_t;

Planes load(const std::uint8_t* bytes);  // kBytes bytes
void store(const Planes& planes, std::uint8_t* bytes);

// The round keys of the cipher from the 16 key bytes, kept as the planes of one block, two
// planes to a vector; the inverse cipher adds the same ones, last first.
void round_keys(const std::uint8_t* key, Schedule& keys);
// Plane j of round key `round` as the planes of one block.
BlockPlane kept_plane(const Schedule& keys, std::size_t round, std::size_t j);
enum class Direction { Encipher, Decipher };
// The round keys in every block of eight, in the order the direction adds them, each turned
// as the state is when it is added: by one column a round enciphering, by three deciphering.
KeyPlanes in_every_block(const Schedule& keys, Direction direction);

// The cipher and its inverse, on eight blocks in planes and on one block of kBlockSize
// bytes from in to out, which may be the same.
void encrypt(const KeyPlanes& keys, Planes& state);
void decrypt(const KeyPlanes& keys, Planes& state);
void encrypt_block(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out);
void decrypt_block(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out);
// Enciphers a block while it keeps the cipher's round keys, as round_keys gives them.
void encrypt_block_expanding(const std::uint8_t* key, Schedule& keys, const std::uint8_t* in, std::uint8_t* out);

}  // namespace keyaccess::aes::bitsliced
