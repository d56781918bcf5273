/*
 * Turns instruction lists into source code of a target language, using the line patterns in that
 * language's snippet file. TranslateExpressionList cleans and splits the list and has
 * TranslateExpression make one line for each statement, with registers written as Vara to Vard and
 * key steps as the marker kKeyStepName. FillCalculatePlaceholders then makes two variants of such
 * code, replacing the marker and the register names with what the function template defines. An
 * empty string from the translation means that it failed.
 */
#include "keytool/expression_translator.h"

#include <cctype>

#include "keytool/code_template.h"
#include "keytool/file_ops.h"
#include "keytool/gbk.h"
#include "keytool/instruction_list.h"
#include "keytool/statement_reader.h"
#include "keytool/text_edit.h"
#include "platform/profile.h"

namespace keytool {
namespace {

constexpr const char* kSnippetSection = "Z";

struct Operation {
  char symbol;
  const char* key;
  bool has_operand;
};

// The evaluator's '*', '/' and '~' have no pattern here, so a statement with one of them cannot be
// translated.
constexpr Operation kOperations[] = {
    {'&', "and", true}, {'+', "add", true}, {'-', "dec", true}, {'^', "xor", true},
    {'|', "or", true},  {'<', "lm", false}, {'>', "rm", false},
};

std::string SnippetLine(const std::string& snippetFile, const char* key) {
  return GbkToUtf8(platform::profile::get_string(kSnippetSection, key, "", snippetFile));
}

}  // namespace

std::string OperandName(const std::string& operand) {
  if (operand == "a" || operand == "b" || operand == "c" || operand == "d") return "Var" + operand;
  return operand;
}

std::string TranslateExpression(const std::string& expression, const std::string& snippetFile) {
  if (!FileExists(snippetFile)) return {};
  // Compared as whole strings, so a=a+c is no key step and takes the ordinary pattern. These four
  // are the statements that GenerateInstructionSets puts unchanged into both lists for the kinds
  // '+', '-', '&' and '|'.
  if (expression == "a=a+b" || expression == "a=a-b" || expression == "a=a&b" || expression == "a=a|b")
    return kKeyStepName;
  // Generated statements only: the target and the "=" are taken as they come, and a first
  // operand that is no number counts as one register.
  const StatementParts text(expression);
  if (text.first.missing()) return {};
  const std::string target = "Var" + std::string(text.target.text);
  if (text.first.kind() == CharKind::Digit) {
    // a=5 is a plain assignment; a constant followed by an operator, as in a=5+b, has no pattern.
    if (!text.op.missing()) return {};
    std::string line = SnippetLine(snippetFile, "evaluate");
    line = ReplaceText(line, "@1", target, Case::Ignore);
    return ReplaceText(line, "@2", std::string(text.first.text), Case::Ignore);
  }
  if (text.second.missing()) return {};
  for (const Operation& operation : kOperations) {
    if (operation.symbol != text.op.text[0]) continue;
    std::string line = ReplaceText(SnippetLine(snippetFile, operation.key), "@1", target, Case::Ignore);
    if (operation.has_operand)
      line = ReplaceText(line, "@2", OperandName(std::string(text.second.text)), Case::Ignore);
    return line;
  }
  return {};
}

std::string TranslateExpressionList(const std::string& list, const std::string& snippetFile) {
  const std::string clean = CleanExpressionList(list);
  std::string code;
  std::size_t pos = 1;
  std::string item;
  bool end = false;
  while (!end) {
    end = NextListItem(clean, item, pos);
    const std::string line = TranslateExpression(item, snippetFile);
    // One statement without a line voids the whole list, since code that skipped a step would
    // compute something else. A pattern missing from the snippet file ends here too, as it reads
    // as empty.
    if (line.empty()) return {};
    code += line + "\r\n  ";
  }
  return code;
}

void FillCalculatePlaceholders(const std::string& code, const std::string& templateFile, std::string& variant1,
                               std::string& variant2) {
  const auto value = [&](const char* key) { return ReadTemplateValue(templateFile, key); };
  const std::string p1 = value("@P1="), p2 = value("@P2="), c1 = value("@C1="), c2 = value("@C2=");
  const std::string names[] = {value("@Va="), value("@Vb="), value("@Vc="), value("@Vd=")};
  // The marker is replaced first so that register names inside the inserted @C and @P texts are
  // caught by the loop below as well.
  variant1 = ReplaceText(code, kKeyStepName, c1 + "\r\n  " + p1, Case::Ignore);
  variant2 = ReplaceText(code, kKeyStepName, c2 + "\r\n  " + p2, Case::Ignore);
  static constexpr const char* kRegisters[] = {"Vara", "Varb", "Varc", "Vard"};
  // The replacements run one after another on the same text, so the name given for Vara must not
  // itself contain Varb, Varc or Vard.
  for (int r = 0; r < 4; ++r) {
    variant1 = ReplaceText(variant1, kRegisters[r], names[r], Case::Ignore);
    variant2 = ReplaceText(variant2, kRegisters[r], names[r], Case::Ignore);
  }
}

}  // namespace keytool
