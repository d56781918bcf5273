/*
 * Reads values and bodies from template files and fills the markers of a compiled-file template;
 * an unreadable template counts as empty text.
 */
#include "keytool/code_template.h"

#include <optional>

#include "keytool/text_edit.h"
#include "keytool/text_lines.h"

namespace keytool {

std::string ReadTemplateValue(const std::string& file, const std::string& key) {
  const std::optional<std::vector<std::string>> lines = ReadTextLines(file);
  if (!lines) return {};
  std::string value;
  for (const std::string& line : *lines) {
    // A later matching line overwrites an earlier one, so the last one up to "@end" counts.
    if (StartsWithText(line, key, Case::Ignore) && line.size() > 4) value = TrimText(line.substr(key.size()));
    if (EqualText(line, "@end", Case::Ignore)) return value;
  }
  // Without an "@end" line a value already found is dropped.
  return {};
}

std::string TemplateText(const std::string& file) {
  const std::optional<std::vector<std::string>> lines = ReadTextLines(file);
  return lines ? JoinLines(*lines) : std::string();
}

std::string TemplateBody(const std::string& file) { return SplitAtMarker(TemplateText(file), kBodyMarker, true); }

std::string FillCompiledTemplate(const std::string& file, const CompiledTemplateValues& values) {
  std::string text = TemplateText(file);
  text = ReplaceText(text, "@1", values.variant1, Case::Exact);
  text = ReplaceText(text, "@2", values.variant2, Case::Exact);
  text = ReplaceText(text, "@9", values.key_list, Case::Exact);
  text = ReplaceText(text, "@Exp", values.key_list, Case::Ignore);
  text = ReplaceText(text, "@f", values.compiled_name, Case::Ignore);
  text = ReplaceText(text, "@p", std::to_string(values.position), Case::Ignore);
  // Byte 0 fills "@ak100", byte 5 "@ak105". Starting at 100 keeps the numbers at three digits for
  // up to 900 bytes, so no marker is the beginning of another.
  for (std::size_t i = 0; i < values.bytes.size(); ++i)
    text = ReplaceText(text, "@ak" + std::to_string(100 + i), std::to_string(values.bytes[i]), Case::Ignore);
  return SplitAtMarker(text, kBodyMarker, true);
}

}  // namespace keytool
