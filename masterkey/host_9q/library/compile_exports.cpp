// Compiled length, syntax check, and compilation with encipherment by the master key.
// A text is always compiled completely before NT_KEYLINK is loaded, so a compiler error
// never leaves a half-enciphered output.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "arguments.h"
#include "host_9q.h"
#include "masterkey/compiler/compiled_length.h"
#include "masterkey/compiler/module_compiler.h"
#include "masterkey/result_codes.h"
#include "masterkey/master_key_session.h"
#include "platform/export.h"

namespace compiler = masterkey::compiler;

namespace {

// Statement number of a compiler error, when the code belongs to a statement.
void report_statement(const compiler::WalkResult& result, std::int32_t* errLine) {
  if (result.failed_statement > 0) *errLine = host_9q::to_int32(result.failed_statement);
}

}  // namespace

QORV_EXPORT int mycount(const char* text) {
  if (!text) return 0;
  return host_9q::to_int32(compiler::compiled_length(text));
}

QORV_EXPORT int CheckExpress(const char* text, std::int32_t* errLine) {
  if (!text || !*text || !errLine) return host_9q::kEmptyArgument;
  compiler::ModuleCompiler module_compiler;
  const compiler::WalkResult result = module_compiler->check(text);
  if (result.code != compiler::kOk) report_statement(result, errLine);
  return result.code;
}

QORV_EXPORT int Enc_UseCode(const char* text, std::int32_t k1, std::int32_t k2, std::uint8_t* out) {
  if (!text || !out) return host_9q::kEmptyArgument;
  std::array<std::uint8_t, compiler::kBlockSize> block{};
  {
    compiler::ModuleCompiler module_compiler;
    const compiler::WalkResult result = module_compiler->compile_block(text, block);
    if (result.code != compiler::kOk) return result.code;
  }
  // One hold per half: the second half has its own device call and wait.
  return masterkey::master_key_encipher(k1, k2, block, std::span<std::uint8_t>(out, block.size()),
                                        masterkey::HoldPer::kHalf)
      .code;
}

QORV_EXPORT int Enc_UseCodeEx(const char* text, std::int32_t k1, std::int32_t k2, std::uint8_t* out,
                              std::int32_t len, std::int32_t* errLine) {
  if (!text || !out || !errLine) return host_9q::kEmptyArgument;
  if (!*text) return compiler::kEmptyText;
  // Only the low 8 bits of the length count.
  std::vector<std::uint8_t> code(static_cast<std::uint32_t>(len) & 0xFF);
  {
    compiler::ModuleCompiler module_compiler;
    // Refuses a size without a whole half, or too small for the statements, instead of
    // enciphering nothing or dropping statements.
    const compiler::WalkResult result = module_compiler->compile_into(text, code);
    if (result.code != compiler::kOk) {
      report_statement(result, errLine);
      return result.code;
    }
  }
  return masterkey::master_key_encipher(k1, k2, code, std::span<std::uint8_t>(out, code.size()),
                                        masterkey::HoldPer::kOperation)
      .code;
}
