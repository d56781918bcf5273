// The compiler's messages.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "arguments.h"
#include "host_9q.h"
#include "masterkey/compiler/compiler_message.h"
#include "platform/export.h"

// buf must hold kMessageBufferSize (57) bytes. The result carries nothing but a refusal.
QORV_EXPORT int get_errormessage(const std::int32_t* code, char* buf) {
  if (!code || !buf) return host_9q::kEmptyArgument;
  const std::string_view message = masterkey::compiler::compiler_message(*code);
  std::memcpy(buf, message.data(), message.size());
  buf[message.size()] = '\0';
  return 0;
}
