// Arbitrary text through the syntax check and every compiling entry point.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "masterkey/instruction_compiler.h"

namespace mc = masterkey::compiler;

namespace {

class FixedClock final : public mc::Clock {
 public:
  std::int64_t seconds() const override { return 1'700'000'000; }
};

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  mc::InstructionCompiler compiler(std::make_unique<FixedClock>(), std::make_unique<mc::CrtGenerator>());

  // Only the end statement may produce the end code.
  const mc::StatementResult one = compiler.compile_statement(text, 1);
  if (one.code == mc::kOk && one.instruction == mc::InstructionCode{0x0B, 0x00}) {
    require(text.find("end") != std::string_view::npos);
  }

  const mc::WalkResult checked = compiler.check(text);
  std::vector<mc::InstructionCode> codes;
  const mc::WalkResult compiled = compiler.compile(text, codes);
  require(checked.code == compiled.code && checked.failed_statement == compiled.failed_statement);
  require(codes.size() == compiled.statements);

  std::array<std::uint8_t, mc::kBlockSize> block{};
  compiler.compile_block(text, block);

  // The buffer size taken from the first byte, as a caller's low 8 bits of a length.
  std::vector<std::uint8_t> buffer(size ? data[0] : 0);
  const mc::WalkResult into = compiler.compile_into(text, buffer);
  if (into.code == mc::kOk) require(into.statements * 2 <= buffer.size());

  const std::int64_t length = mc::compiled_length(text);
  require(length % 16 == 0 && (length == 0) == text.empty());
  require(!mc::compiler_message(compiled.code).empty());
  return 0;
}
