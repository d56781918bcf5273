// Whole groups of eight blocks in bit planes of eight blocks, the blocks that remain one
// by one in planes of a single block, so that the work depends on the length alone. The
// round keys are kept in planes of one block and repeated into every block for the groups
// of a call.

#include "aes/bitsliced.h"
#include "aes/engines.h"

namespace keyaccess::aes {
namespace {

template <class GroupCipher, class BlockCipher>
void run_blocks(GroupCipher group_cipher, BlockCipher block_cipher, const Schedule& keys,
                bitsliced::Direction direction, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  if (blocks >= bitsliced::kBlocks) {
    const bitsliced::KeyPlanes group_keys = bitsliced::in_every_block(keys, direction);
    for (; blocks >= bitsliced::kBlocks; blocks -= bitsliced::kBlocks) {
      bitsliced::Planes state = bitsliced::load(in);
      group_cipher(group_keys, state);
      bitsliced::store(state, out);
      in += bitsliced::kBytes;
      out += bitsliced::kBytes;
    }
  }
  for (; blocks > 0; --blocks, in += kBlockSize, out += kBlockSize) block_cipher(keys, in, out);
}

using GroupCipher = void (*)(const bitsliced::KeyPlanes&, bitsliced::Planes&);
using BlockCipher = void (*)(const Schedule&, const std::uint8_t*, std::uint8_t*);

}  // namespace

void portable_round_keys(const std::uint8_t* key, Schedule& keys) { bitsliced::round_keys(key, keys); }

void portable_encrypt(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  run_blocks(GroupCipher{bitsliced::encrypt}, BlockCipher{bitsliced::encrypt_block}, keys,
             bitsliced::Direction::Encipher, in, out, blocks);
}

// A block that runs alone anyway, the last one, expands the key on its way.
void portable_encrypt_expanding(const std::uint8_t* key, Schedule& keys, const std::uint8_t* in, std::uint8_t* out,
                                std::size_t blocks) {
  if (blocks % bitsliced::kBlocks == 0) {
    portable_round_keys(key, keys);
    return portable_encrypt(keys, in, out, blocks);
  }
  const std::size_t last = blocks - 1;
  bitsliced::encrypt_block_expanding(key, keys, in + kBlockSize * last, out + kBlockSize * last);
  portable_encrypt(keys, in, out, last);
}

void portable_decrypt(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  run_blocks(GroupCipher{bitsliced::decrypt}, BlockCipher{bitsliced::decrypt_block}, keys,
             bitsliced::Direction::Decipher, in, out, blocks);
}

}  // namespace keyaccess::aes
