/*
 * Asks the master key for its identity and enciphers one compiled block, with the shared state's
 * mutex held during each public call. enc_use_code leaves the ciphertext as four words in
 * state_.dec_data, and dec_data() hands out a copy of them.
 */
#include "soft_enc_2_members.h"

#include "instruction_block.h"
#include "result_codes.h"
#include "text_limits.h"

namespace belmar_2 {
namespace {

// Four bytes, most significant first.
std::int32_t word_at(const InstructionBlock& bytes, std::size_t at) {
  // Bytes 01 02 03 04 give 0x01020304. Widening to unsigned first keeps a leading byte of 0x80 or
  // more from being shifted into the sign of an int.
  return static_cast<std::int32_t>(
      std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
      std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]});
}

}  // namespace

// Expects the mutex to be held. The link lives only for this query and is released on return.
int SoftEnc2Members::query(std::int32_t& id, std::int32_t& version) {
  std::unique_ptr<MasterKeyLink> link;
  if (const int code = services_.master_key.bind(link); code != 0) return code;
  return link->get_id_version(id, version);
}

std::int32_t SoftEnc2Members::id() {
  std::lock_guard<std::mutex> hold(state_.mutex());
  std::int32_t id = 0;
  std::int32_t version = 0;
  const int code = query(id, version);
  return code != 0 ? code : id;
}

std::int16_t SoftEnc2Members::version() {
  std::lock_guard<std::mutex> hold(state_.mutex());
  std::int32_t id = 0;
  std::int32_t version = 0;
  const int code = query(id, version);
  return static_cast<std::int16_t>(code != 0 ? code : version);
}

DecData SoftEnc2Members::dec_data() {
  std::lock_guard<std::mutex> hold(state_.mutex());
  // The copy is made under the lock, so its four words are read together.
  return state_.dec_data;
}

std::int16_t SoftEnc2Members::enc_use_code(const std::string& vstr, std::int32_t d_HKey,
                                           std::int32_t d_LKey) {
  std::lock_guard<std::mutex> hold(state_.mutex());
  if (vstr.size() > limits::kText) return result::kTextTooLong;
  // An empty text is one empty statement, which the compiler refuses itself.
  InstructionBlock block{};
  if (const int code = compile_block(services_.compiler, vstr, block); code != 0) {
    return static_cast<std::int16_t>(code);
  }
  InstructionBlock enciphered{};
  int halves = 0;
  const int code = encipher_block(services_.master_key, static_cast<std::uint32_t>(d_HKey),
                                  static_cast<std::uint32_t>(d_LKey), block, enciphered, halves);
  // Finished halves are stored even when code reports an error. With halves at 1, h and h_1 are
  // new while l and l_1 keep their earlier values.
  if (halves >= 1) {
    state_.dec_data.h = word_at(enciphered, 0);
    state_.dec_data.h_1 = word_at(enciphered, 4);
  }
  if (halves == 2) {
    state_.dec_data.l = word_at(enciphered, 8);
    state_.dec_data.l_1 = word_at(enciphered, 12);
  }
  return static_cast<std::int16_t>(code);
}

}  // namespace belmar_2
