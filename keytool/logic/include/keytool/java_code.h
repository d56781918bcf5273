// What code generated for Java must respect. javac reads a source file in its own default
// encoding, so every name that keytool writes into Java code is ASCII, with a \u escape for
// each other character; and the Java binding takes a set's position in the compiled file as
// 16 bits, so a Java program reaches only the sets that start in the file's first 64 KiB.
#pragma once
#include <cstdint>
#include <string>

#include "keytool/generator_selection.h"
#include "keytool/result_codes.h"

namespace keytool {

inline constexpr std::int64_t kLastJavaSetPosition = 65535;

// Whether the language folder is the one of Java (named "Java", in any case).
bool IsJavaLanguage(const LanguageFiles& language);
// 0, or kSetPastJavaReach for a Java set that would start past kLastJavaSetPosition.
int CheckSetPosition(const LanguageFiles& language, std::int64_t position);
// A name (UTF-8) as the generated code of the language writes it: for Java every character
// outside ASCII as \uXXXX (its UTF-16 units), for any other language unchanged.
std::string NameInCode(const LanguageFiles& language, const std::string& name);

}  // namespace keytool
