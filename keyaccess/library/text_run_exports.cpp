// Texts passed through the first key found, one character per plain block run.
#include <algorithm>
#include <cstring>
#include <string>

#include "export_arguments.h"
#include "keycore/runs/key_holds.h"
#include "keycore/runs/user_key_block_key.h"
#include "keycore/text_runs.h"
#include "lan/client_branch.h"
#include "library_state.h"
#include "platform/export.h"
#include "platform/paths.h"
#include "qorv_ex.h"

using namespace qorv_ex;

namespace {

// A served result is cut to what a local run can give.
constexpr std::size_t file_text_buffer = keyaccess::kFileTextResultLimit + 1;
constexpr std::size_t caller_text_buffer = keyaccess::kCallerTextResultLimit + 1;

// Each character's run in its own hold, issued once, on the first key found.
int run_on_first_key(const std::uint8_t* block, keyaccess::KeyRegisters& registers) {
  keyaccess::runs::UserKeyBlockKey key(KeyHold::commands(), KeyHold::lock(), "");
  return keyaccess::runs::run_block_held(key, block, registers, keyaccess::runs::Tries::Once);
}

// A file name too long for its field cannot reach the server: not opened there.
lan::In sent_file(const char* file) { return lan::In(file, lan::IfTooLong{keyaccess::kTextFileNotOpened}); }

// A caller's text longer than any run takes is sent cut, still one character too long, so
// that the server answers as a local call does (its file checks first, then the length).
std::string sent_text(const char* text) {
  return std::string(text, std::min(std::strlen(text), keyaccess::kLongestCallerText + 1));
}

void copy_text(const std::string& text, char* out) {
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
}

}  // namespace

QORV_EXPORT int CalText(const char* file, char* out) {
  if (any_null(file, out)) return kMissingArgument;
  if (lan::client_active())
    return lan::forward(lan::Code::CalText, {sent_file(file)}, {lan::Out::text(out, file_text_buffer)});
  std::string result;
  if (int rc = keyaccess::run_file_text(platform::native_file_name(file), run_on_first_key, result))
    return rc;
  copy_text(result, out);
  return 0;
}

QORV_EXPORT int CalText_2(const char* text, const char* file, char* out) {
  if (any_null(text, file, out)) return kMissingArgument;
  if (lan::client_active())
    return lan::forward(lan::Code::CalText2, {sent_text(text).c_str(), sent_file(file)},
                        {lan::Out::text(out, caller_text_buffer)});
  std::string result;
  if (int rc = keyaccess::run_caller_text(text, platform::native_file_name(file), run_on_first_key,
                                          result))
    return rc;
  copy_text(result, out);
  return 0;
}
