/*
 * Tells from the folder name whether a language is Java and applies two rules to it alone: a set
 * position has an upper limit, and names are spelled in ASCII with Unicode escapes. Other
 * languages get 0 and the unchanged name.
 */
#include "keytool/java_code.h"

#include <cstdio>

#include "keytool/text_edit.h"
#include "platform/codepage.h"

namespace keytool {

bool IsJavaLanguage(const LanguageFiles& language) {
  std::string_view dir = language.language_dir;
  while (!dir.empty() && dir.back() == '/') dir.remove_suffix(1);
  // "x/JAVA//" has been cut to "x/JAVA" by now and is compared by its last part.
  const auto slash = dir.rfind('/');
  return EqualText(slash == std::string_view::npos ? dir : dir.substr(slash + 1), "Java", Case::Ignore);
}

int CheckSetPosition(const LanguageFiles& language, std::int64_t position) {
  return IsJavaLanguage(language) && position > kLastJavaSetPosition ? kSetPastJavaReach : 0;
}

std::string NameInCode(const LanguageFiles& language, const std::string& name) {
  if (!IsJavaLanguage(language)) return name;
  std::string code;
  // Going by UTF-16 units gives a character above U+FFFF two escapes, one for each surrogate, as
  // Java expects.
  for (const char16_t unit : platform::utf8_to_utf16(name)) {
    if (unit < 0x80) {
      code += static_cast<char>(unit);
    } else {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(unit));
      code += escape;
    }
  }
  return code;
}

}  // namespace keytool
