/*
 * Gives the tests a compiler, master key, key search and prompt whose results follow from their
 * inputs or from settings the test makes. Expected bytes come from FakeCompiledSet, which shares
 * FakeCipherByte and the length rule with FakeCompiler, so a test can compare without running the
 * compiler. A set is read as from the control: Enc_UseCode_2 fills a buffer, then GetData hands it
 * out byte by byte.
 */
#include "fake_controls.h"

#include <algorithm>

namespace keytool::testing {
namespace {

// Empty text counts as one statement, so mycount has to reject it first.
int Statements(const std::string& text) {
  int n = 1;
  for (char c : text) n += c == ',';
  return n;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::uint8_t FakeCipherByte(const std::string& text, const std::string& hkey,
                            const std::string& lkey, int index) {
  // An FNV-1a hash of the text and both key codes, so changing any of them changes the bytes as a
  // rule. The odd factor 37 makes the bytes differ over any 256 consecutive indexes.
  std::uint32_t h = 2166136261u;
  for (char c : text + "|" + hkey + "|" + lkey) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return static_cast<std::uint8_t>((h >> 8) + static_cast<std::uint32_t>(index) * 37u);
}

std::string FakeCompiledSet(const std::string& text, const std::string& hkey, const std::string& lkey) {
  // Eight statements fill one 16-byte block and a started block counts in full: 8 statements give
  // 16 bytes, 9 give 32.
  const int len = 16 * ((Statements(text) + 7) / 8);
  std::string bytes;
  for (int j = 0; j < len; ++j) bytes += static_cast<char>(FakeCipherByte(text, hkey, lkey, j));
  return bytes;
}

std::int16_t FakeCompiler::mycount(const std::string& vstr) {
  if (vstr.empty()) return -46;
  return static_cast<std::int16_t>(16 * ((Statements(vstr) + 7) / 8));
}

std::int16_t FakeCompiler::CheckExpress(const std::string& vstr) {
  checked.push_back(vstr);
  if (vstr.empty()) return -46;
  int line = 1;
  std::size_t start = 0;
  for (;;) {
    // Without a further comma, find gives npos, and min turns that into the end of the text.
    const std::size_t end = std::min(vstr.find(',', start), vstr.size());
    const std::string statement = vstr.substr(start, end - start);
    const std::size_t eq = statement.find('=');
    if (statement.find('x') != std::string::npos) {
      error_line_ = static_cast<std::int16_t>(line);
      return -11;
    }
    // Looks for a digit right after "=", an operator later on and a digit at the end: "A=1+2"
    // fails, while "A=B+2" and "A=1" pass.
    if (eq != std::string::npos && eq + 1 < statement.size() && IsDigit(statement[eq + 1]) &&
        statement.find_first_of("+-^|&<>", eq) != std::string::npos &&
        IsDigit(statement.back())) {
      error_line_ = static_cast<std::int16_t>(line);
      return -174;
    }
    if (end == vstr.size()) return 0;
    start = end + 1;
    ++line;
  }
}

std::int16_t FakeCompiler::Enc_UseCode_2(const std::string& vstr, const std::string& d_HKey,
                                         const std::string& d_LKey, int len) {
  enciphered.push_back(vstr);
  if (vstr.empty() || d_HKey.empty() || d_LKey.empty()) return -46;
  // The checks precede the assignment to data_, so a failed call leaves the bytes of the last good
  // set in place. The text also ends up in checked.
  if (const std::int16_t code = CheckExpress(vstr); code != 0) return code;
  if (vstr.find("fail") != std::string::npos) return -92;
  data_.assign(static_cast<std::size_t>(len), 0);
  for (int j = 0; j < len; ++j) data_[static_cast<std::size_t>(j)] = FakeCipherByte(vstr, d_HKey, d_LKey, j);
  return 0;
}

std::int16_t FakeCompiler::GetData(int pos) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= data_.size()) return 0;
  return data_[static_cast<std::size_t>(pos)];
}

std::string FakeCompiler::GetErrorMessage(std::int16_t code) {
  switch (code) {
    case -11: return "不存在合法的寄存器符号";
    case -46: return "输入的表达式不能为空。";
    case -174: return "表达式左边不能均为常量";
    default: return "其它错误。";
  }
}

std::unique_ptr<MasterKeyControl> FakeControlFactory::CreateMasterKeyControl() {
  if (!can_create_master) return nullptr;
  // A missing key still yields a control, one whose version is the error code; only
  // can_create_master makes creation itself fail.
  return std::make_unique<FakeMasterKey>(master_key_present ? 17 : -92);
}

std::unique_ptr<CompilerControl> FakeControlFactory::CreateCompilerControl() {
  if (!can_create_compiler) return nullptr;
  return std::make_unique<FakeCompiler>();
}

std::int32_t FakeKeys::FindPort(std::int32_t index, std::string& path) {
  ++calls;
  if (index < attached) {
    path = "sim:key" + std::to_string(index);
    return 0;
  }
  path.clear();
  return -92;
}

PromptAnswer ScriptedPrompt::Ask(const Prompt& prompt) {
  shown.push_back(prompt);
  // Runs before answers is looked at, so the callback can still queue the answer to this very box.
  if (on_show) on_show(prompt);
  if (answers.empty()) return prompt.default_answer;
  const PromptAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace keytool::testing
