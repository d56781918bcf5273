// The client branch of the key exports: while this process is a LAN client, each export
// sends the request of its code to the server instead of touching a key, in one line:
//
//   if (lan::client_active()) return lan::forward(lan::Code::BRead, {addr}, {lan::Out::byte(value)});
//
// The arguments follow the request's fields and the outputs the reply's fields (protocol.h).
// An argument that no request can carry gets the answer the same call gives locally: a
// name too long for its field the export's answer for a name it cannot open (IfTooLong),
// and a length or text that the local checks refuse before reaching a key that local
// answer (try_forward).
#pragma once
#include <array>
#include <initializer_list>
#include <optional>
#include <span>

#include "keycore/result_codes.h"
#include "lan/lan_state.h"
#include "keycore/user_key_commands.h"
#include "lan/protocol.h"

namespace qorv_ex::lan {

struct Outcome {
  int exchange = 0;  // 0, or the failed exchange's code
  int result = 0;    // the reply's result when the exchange succeeded
};

// The exchange of one request. When it succeeds every output is written from the reply;
// when it fails the outputs stay as they were. Arguments that cannot be sent give the
// IfTooLong answer of the argument (kRequestNotHandled when it has none) and send nothing.
Outcome exchange(Code code, std::initializer_list<In> in, std::span<const Out> out);
inline Outcome exchange(Code code, std::initializer_list<In> in, std::initializer_list<Out> out = {}) {
  return exchange(code, in, std::span<const Out>(out.begin(), out.size()));
}

// The export's result: the failed exchange's code, else the reply's result.
int forward(Code code, std::initializer_list<In> in, std::span<const Out> out);
inline int forward(Code code, std::initializer_list<In> in, std::initializer_list<Out> out = {}) {
  return forward(code, in, std::span<const Out>(out.begin(), out.size()));
}

// As forward, but nothing when the arguments cannot be sent, for the export to answer them
// as its local checks do.
std::optional<int> try_forward(Code code, std::initializer_list<In> in, std::span<const Out> out);
inline std::optional<int> try_forward(Code code, std::initializer_list<In> in, std::initializer_list<Out> out = {}) {
  return try_forward(code, in, std::span<const Out>(out.begin(), out.size()));
}

// The four registers of a run reply, A to D.
inline std::array<Out, 4> register_outputs(keyaccess::KeyRegisters& r) {
  return {Out::byte(&r.a), Out::byte(&r.b), Out::byte(&r.c), Out::byte(&r.d)};
}

}  // namespace qorv_ex::lan
