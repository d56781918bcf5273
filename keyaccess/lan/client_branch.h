// The client branch of the key exports: while this process is a LAN client, each export
// sends the request of its code to the server instead of touching a key, in one line:
//
//   if (lan::client_active()) return lan::forward(lan::Code::BRead, {addr}, {lan::Out::byte(value)});
//
// The arguments follow the request's fields and the outputs the reply's fields (protocol.h).
#pragma once
#include <initializer_list>

#include "lan/lan_codes.h"
#include "lan/lan_state.h"
#include "lan/protocol.h"

namespace qorv_ex::lan {

struct Outcome {
  int exchange = 0;  // 0, or the failed exchange's code
  int result = 0;    // the reply's result when the exchange succeeded
};

// The exchange of one request. When it succeeds every output is written from the reply;
// when it fails the outputs stay as they were. Arguments that cannot be sent (a text too
// long for its field, a negative length) give kRequestNotHandled and send nothing.
Outcome exchange(Code code, std::initializer_list<In> in, std::initializer_list<Out> out = {});

// The export's result: the failed exchange's code, else the reply's result.
int forward(Code code, std::initializer_list<In> in, std::initializer_list<Out> out = {});

}  // namespace qorv_ex::lan
