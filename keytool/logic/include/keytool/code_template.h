// Code templates of a language folder: a header of "key=value" lines ended by the line
// "@end", then the body. Texts are UTF-8 in memory, GBK on disk.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace keytool {

// The body is what follows the first "@end" + CR LF of the template's lines joined with
// CR LF (case-sensitive); a text without it is body from its first character.
inline constexpr const char* kBodyMarker = "@end\r\n";

// The header value of key: the last header line that begins with key (any case) and is
// longer than 4 characters, less the key, trimmed. Empty when the file has no "@end" line
// (any case, the whole line), when no line matches, or when the file cannot be read.
std::string ReadTemplateValue(const std::string& file, const std::string& key);

// The template's lines joined, each followed by CR LF (header included); empty when the file
// cannot be read.
std::string TemplateText(const std::string& file);
// The body of the template's text.
std::string TemplateBody(const std::string& file);

// What fills a template of a compiled kind.
struct CompiledTemplateValues {
  std::string variant1;       // "@1"
  std::string variant2;       // "@2"
  std::string key_list;       // "@9", "@Exp": the key-side InstructionText
  std::string compiled_name;  // "@f": the compiled file's name without folder
  std::int64_t position = 0;  // "@p"
  std::vector<std::uint8_t> bytes;  // "@ak" + (100 + i): compiled byte i
};

// The body of the template with its placeholders filled in their order: "@1", "@2", "@9"
// (exact case), then "@Exp", "@f", "@p" and the byte placeholders (any case).
std::string FillCompiledTemplate(const std::string& file, const CompiledTemplateValues& values);

}  // namespace keytool
