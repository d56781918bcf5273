/*
 * Turns an export's arguments into one request and the reply into its outputs. The three entry
 * points share send, which encodes the request, sizes the reply buffer, runs ClientRequest and
 * decodes; they differ in what they make of arguments that cannot be sent. A nullopt from send
 * means that nothing went out.
 */
#include "lan/client_branch.h"

#include <vector>

#include "lan/client_exchange.h"

namespace qorv_ex::lan {

namespace {

// nullopt when the arguments cannot be sent; `answer` then holds the refused argument's
// IfTooLong answer, or 0.
std::optional<Outcome> send(Code code, std::initializer_list<In> in, std::span<const Out> out, int& answer) {
  const std::span<const In> args(in.begin(), in.size());
  std::size_t refused = 0;
  const auto request = encode_request(code, args, &refused);
  if (!request) {
    // With an empty argument list refused stays 0 and there is no args[0] to ask, hence the bound.
    answer = refused < args.size() ? args[refused].too_long() : 0;
    return std::nullopt;
  }
  const CodeLayout& layout = layout_of(code);
  const auto size = reply_size(layout, *request);
  // answer keeps the caller's 0 here, which exchange turns into kRequestNotHandled.
  if (!size) return std::nullopt;
  std::vector<std::uint8_t> reply(*size, 0);
  const int rc = ClientRequest(request->data(), int(request->size()), reply.data(), int(reply.size()));
  if (rc != 0) return Outcome{rc, 0};
  return Outcome{0, decode_reply(layout, *request, reply, out)};
}

int result_of(const Outcome& outcome) { return outcome.exchange != 0 ? outcome.exchange : outcome.result; }

}  // namespace

Outcome exchange(Code code, std::initializer_list<In> in, std::span<const Out> out) {
  int answer = 0;
  if (auto outcome = send(code, in, out, answer)) return *outcome;
  // The code goes into the exchange field, where 0 would read as success.
  return {answer != 0 ? answer : kRequestNotHandled, 0};
}

int forward(Code code, std::initializer_list<In> in, std::span<const Out> out) {
  return result_of(exchange(code, in, out));
}

std::optional<int> try_forward(Code code, std::initializer_list<In> in, std::span<const Out> out) {
  int answer = 0;
  if (auto outcome = send(code, in, out, answer)) return result_of(*outcome);
  return std::nullopt;
}

}  // namespace qorv_ex::lan
