/*
 * Puts the shared compiler and master key to work for one object, with each public call holding
 * the mutex of ModuleState from start to end. enc_use_code_2 compiles, pads and enciphers a text
 * into the shared get_data buffer, which get_data then reads one byte per call, so the
 * encipherment has to come first. A failed walk leaves its statement number in the shared
 * error_line for a later error_line() call.
 */
#include "soft_enc_21_members.h"

#include <limits>

#include "result_codes.h"
#include "text_limits.h"

namespace belmar_2 {
namespace {

// Results go back as signed 16-bit values, so a length of 32768 would turn negative.
constexpr int kMaxLength = std::numeric_limits<std::int16_t>::max();

}  // namespace

// Creation and destruction are reported in pairs; with copying deleted, no copy can be destroyed
// without having been reported.
SoftEnc21Members::SoftEnc21Members(ModuleState& state, Services& services)
    : state_(state), services_(services) {
  state_.soft_enc_21_created();
}

SoftEnc21Members::~SoftEnc21Members() { state_.soft_enc_21_destroyed(); }

// Runs with the mutex already held. A walk without a failing statement leaves the previous
// error_line in place.
std::int16_t SoftEnc21Members::report(const WalkResult& walk) {
  if (walk.failing_statement > 0) {
    state_.error_line = static_cast<std::int16_t>(walk.failing_statement);
  }
  return static_cast<std::int16_t>(walk.code);
}

std::int16_t SoftEnc21Members::mycount(const std::string& vstr) {
  std::lock_guard<std::mutex> hold(state_.mutex());
  if (vstr.empty()) return result::kEmptyArgument;
  const int length = services_.compiler.compiled_length(vstr);
  last_mycount_ = static_cast<std::int16_t>(length > kMaxLength ? result::kTextTooLong : length);
  return last_mycount_;
}

std::int16_t SoftEnc21Members::get_data(int pos) {
  std::lock_guard<std::mutex> hold(state_.mutex());
  const auto& buffer = state_.get_data;
  if (!buffer || pos < 0 || static_cast<std::size_t>(pos) >= buffer->size()) {
    return result::kOutsideBuffer;
  }
  return (*buffer)[static_cast<std::size_t>(pos)];
}

std::int16_t SoftEnc21Members::enc_use_code_2(const std::string& vstr, const std::string& d_HKey,
                                              const std::string& d_LKey, int len) {
  std::lock_guard<std::mutex> hold(state_.mutex());
  if (vstr.empty() || d_HKey.empty() || d_LKey.empty()) return result::kEmptyArgument;
  if (d_HKey.size() > limits::kKeyCode || d_LKey.size() > limits::kKeyCode) {
    return result::kTextTooLong;
  }
  if (len <= 0 || len % 8 != 0 || len > kMaxLength) return result::kCodeBufferTooSmall;
  const std::uint32_t k1 = services_.hex_to_long(d_HKey);
  const std::uint32_t k2 = services_.hex_to_long(d_LKey);
  WalkResult walk = services_.compiler.walk(vstr);
  // Refusals up to the size check below leave the buffer of an earlier call readable.
  if (walk.code != 0) return report(walk);
  if (static_cast<std::size_t>(len) < walk.codes.size()) return result::kCodeBufferTooSmall;
  std::vector<std::uint8_t> codes = std::move(walk.codes);
  // With 10 compiled codes and len 16, padding starts at index 10 and covers 10 to 15; len 8 was
  // refused above.
  const std::size_t first_free = codes.size();
  codes.resize(static_cast<std::size_t>(len));
  services_.compiler.pad(codes, first_free);

  // Zeros, not stale or uninitialised bytes, where a half is not enciphered.
  state_.get_data.emplace(codes.size(), 0);
  // The buffer has been replaced by now, so after a failed bind get_data reads zeros, not earlier
  // ciphertext.
  std::unique_ptr<MasterKeyLink> link;
  if (const int code = services_.master_key.bind(link); code != 0) {
    return static_cast<std::int16_t>(code);
  }
  return static_cast<std::int16_t>(link->encipher_halves(k1, k2, codes, *state_.get_data));
}

std::int16_t SoftEnc21Members::error_line() {
  std::lock_guard<std::mutex> hold(state_.mutex());
  return state_.error_line;
}

std::int16_t SoftEnc21Members::check_express(const std::string& vstr) {
  std::lock_guard<std::mutex> hold(state_.mutex());
  if (vstr.empty()) return result::kEmptyArgument;
  return report(services_.compiler.walk(vstr));
}

std::string SoftEnc21Members::error_message(std::int16_t code) {
  std::lock_guard<std::mutex> hold(state_.mutex());
  return services_.compiler.message(code);
}

}  // namespace belmar_2
