#include "lan/client_branch.h"

#include <vector>

#include "lan/client_exchange.h"

namespace qorv_ex::lan {

Outcome exchange(Code code, std::initializer_list<In> in, std::span<const Out> out) {
  const auto request = encode_request(code, std::span<const In>(in.begin(), in.size()));
  if (!request) return {kRequestNotHandled, 0};
  const CodeLayout& layout = layout_of(code);
  const auto size = reply_size(layout, *request);
  if (!size) return {kRequestNotHandled, 0};
  std::vector<std::uint8_t> reply(*size, 0);
  const int rc = ClientRequest(request->data(), int(request->size()), reply.data(), int(reply.size()));
  if (rc != 0) return {rc, 0};
  return {0, decode_reply(layout, *request, reply, out)};
}

int forward(Code code, std::initializer_list<In> in, std::span<const Out> out) {
  const Outcome outcome = exchange(code, in, out);
  return outcome.exchange != 0 ? outcome.exchange : outcome.result;
}

}  // namespace qorv_ex::lan
