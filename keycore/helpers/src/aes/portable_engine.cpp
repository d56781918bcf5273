// Eight blocks at a time in bit planes; a last group of fewer blocks runs in a zeroed
// buffer, so the work depends on the length alone.
#include <cstring>

#include "aes/bitsliced.h"
#include "aes/engines.h"

namespace keyaccess::aes {
namespace {

using Cipher = void (*)(const bitsliced::KeyPlanes&, bitsliced::Planes&);

void run_blocks(Cipher cipher, const bitsliced::KeyPlanes& planes, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks) {
  for (; blocks >= bitsliced::kBlocks; blocks -= bitsliced::kBlocks) {
    bitsliced::Planes state = bitsliced::load(in);
    cipher(planes, state);
    bitsliced::store(state, out);
    in += bitsliced::kBytes;
    out += bitsliced::kBytes;
  }
  if (blocks == 0) return;
  std::uint8_t group[bitsliced::kBytes] = {};
  std::memcpy(group, in, blocks * kBlockSize);
  bitsliced::Planes state = bitsliced::load(group);
  cipher(planes, state);
  bitsliced::store(state, group);
  std::memcpy(out, group, blocks * kBlockSize);
}

}  // namespace

void portable_encrypt(const RoundKeys& enc, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  run_blocks(bitsliced::encrypt, bitsliced::encryption_keys(enc), in, out, blocks);
}

void portable_decrypt(const RoundKeys& dec, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  run_blocks(bitsliced::decrypt, bitsliced::decryption_keys(dec), in, out, blocks);
}

}  // namespace keyaccess::aes
