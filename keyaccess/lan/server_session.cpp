/*
 * Turns received bytes into echoes and replies by switching between a 2-byte length and a body of
 * that length. The caller reads up to wanted(), passes the bytes to received(), then sends
 * output() and reports progress through sent(); until all output is reported sent, wanted() stays
 * 0.
 */
#include "lan/server_session.h"

#include <algorithm>

namespace qorv_ex::lan {

std::size_t ServerSession::wanted() const {
  if (ended_ || output_sent_ < output_.size()) return 0;
  return expected_ - input_.size();
}

void ServerSession::received(const std::uint8_t* data, std::size_t n) {
  n = std::min(n, wanted());
  input_.insert(input_.end(), data, data + n);
  if (input_.size() < expected_) return;

  if (!reading_body_) {
    // Low byte first and signed: 10 00 is 16, while 00 80 is -32768 and ends the session, so a
    // body has at most 32767 bytes.
    const std::int16_t length = std::int16_t(std::uint16_t(input_[0] | (input_[1] << 8)));
    if (length < 1) {
      ended_ = true;
      return;
    }
    output_ = input_;  // the echo
    output_sent_ = 0;
    input_.clear();
    expected_ = std::size_t(length);
    reading_body_ = true;
    return;
  }

  requested_ = true;
  auto reply = handler_(input_);
  // Cleared only after the handler returns, since its span points into this buffer.
  input_.clear();
  expected_ = 2;
  reading_body_ = false;
  if (!reply) {
    ended_ = true;
    return;
  }
  output_ = std::move(*reply);
  output_sent_ = 0;
}

std::span<const std::uint8_t> ServerSession::output() const {
  return std::span<const std::uint8_t>(output_).subspan(output_sent_);
}

void ServerSession::sent(std::size_t n) {
  output_sent_ = std::min(output_.size(), output_sent_ + n);
  if (output_sent_ == output_.size()) {
    output_.clear();
    output_sent_ = 0;
  }
}

bool ServerSession::in_exchange() const {
  return !ended_ && (reading_body_ || !input_.empty() || !output_.empty());
}

}  // namespace qorv_ex::lan
