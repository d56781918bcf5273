// What a client tells the server about its machine in the hello.
#pragma once
#include <string>

namespace qorv_ex::lan {

// The machine's name, at most 15 characters; empty when it cannot be read.
std::string computer_name();
// The first network adapter's hardware address as "XX-XX-XX-XX-XX-XX" (upper-case hex);
// empty when the machine has none. Loopback and adapters without a six-byte address do
// not count; adapters are taken in the order of their interface index.
std::string adapter_address();

}  // namespace qorv_ex::lan
