// Any bytes as one instruction statement. The reader's parts lie one after the other and make
// up the whole text; a line that the editor's check lets through is one that the evaluator
// computes, writing its destination only, and that the translator turns into code when it
// has that form; a statement the evaluator refuses leaves the registers as they were.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "keytool/evaluator.h"
#include "keytool/expression_translator.h"
#include "keytool/statement_reader.h"
#include "keytool/syntax_checker.h"
#include "testsupport/fuzz_scratch.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

using keytool::CharKind;
using keytool::KindOf;

void CheckParts(const keytool::StatementParts& s) {
  std::string joined;
  bool ended = false;
  for (const keytool::StatementPart* part : {&s.target, &s.assign, &s.first, &s.op, &s.second}) {
    Require(part->missing() || !ended);
    ended = ended || part->missing();
    joined += part->text;
  }
  Require(joined == s.text());
  for (const keytool::StatementPart* one_byte : {&s.target, &s.assign, &s.op})
    Require(one_byte->text.size() <= 1);
  if (s.first.kind() != CharKind::Digit) Require(s.first.text.size() <= 1);
  for (char c : s.first.text) Require(s.first.kind() != CharKind::Digit || KindOf(c) == CharKind::Digit);
}

const std::string& SnippetFile() {
  static const std::string file = [] {
    const std::string path = testsupport::fuzz_scratch_folder("statement_reader_fuzzer") + "CodeSnippet.ini";
    std::ofstream(path, std::ios::binary) << "[Z]\r\nand=and\r\nadd=add\r\ndec=dec\r\nxor=xor\r\nor=or\r\n"
                                             "lm=lm\r\nrm=rm\r\nevaluate=evaluate\r\n";
    return path;
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view statement(reinterpret_cast<const char*>(data), size);
  const keytool::StatementParts s(statement);
  CheckParts(s);

  constexpr std::array<std::uint8_t, 4> kStart = {0x5A, 0xA5, 0x0F, 0xF0};
  std::array<std::uint8_t, 4> r = kStart;
  const int code = keytool::EvaluateExpression(r[0], r[1], r[2], r[3], statement);
  Require(code == 0 || code == -1 || code == -2);
  if (code != 0) Require(r == kStart);

  std::string reason;
  const auto line = keytool::CheckExpressionLine(statement, reason);
  if (!line) return 0;
  Require(*line == s.text() && code == 0);
  const int target = keytool::RegisterIndex(s.target.text[0]);
  for (int i = 0; i < 4; ++i) Require(i == target || r[i] == kStart[i]);
  const bool translatable = s.first.kind() == CharKind::Digit ? s.op.missing() : !s.op.missing();
  if (translatable) Require(!keytool::TranslateExpression(std::string(statement), SnippetFile()).empty());
  return 0;
}
