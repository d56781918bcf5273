// Translating an instruction set into code lines of a language, from the code-snippet file
// of the language folder (section [Z]: and, add, dec, xor, or, lm, rm, evaluate), and the
// two code variants that a template receives. Code lines name the registers "Vara" to
// "Vard" and the one step the key performs "CalculateExp". Texts are UTF-8.
#pragma once
#include <string>

namespace keytool {

inline constexpr const char* kKeyStepName = "CalculateExp";

// "Var" + operand for the registers "a" to "d", else the operand unchanged.
std::string OperandName(const std::string& operand);

// One code line, or empty text when the expression cannot be translated (also when the
// snippet file does not exist).
std::string TranslateExpression(const std::string& expression, const std::string& snippetFile);
// The code for a whole InstructionText: each line followed by CR LF and two blanks; empty
// text when any statement cannot be translated.
std::string TranslateExpressionList(const std::string& list, const std::string& snippetFile);

// The two code variants of translated code: "CalculateExp" becomes the template's
// "@C1=" / "@C2=" code, a line break and its "@P1=" / "@P2=" code; then "Vara" to "Vard"
// become the names "@Va=" to "@Vd=" (any case).
void FillCalculatePlaceholders(const std::string& code, const std::string& templateFile, std::string& variant1,
                               std::string& variant2);

}  // namespace keytool
