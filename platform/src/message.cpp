/*
 * Passes a message to the handler that the program installed, or else writes it to standard error
 * and, when QORV_MESSAGE_LOG names a file, to that log. Without a handler the answer is the next
 * entry of QORV_MESSAGE_ANSWERS, or the message's own default when no usable entry is left. The
 * installed handler is shared by all threads under handler_mutex.
 */
#include "platform/message.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "name_compare.h"
#include "platform/file_io.h"
#include "text_escape.h"
#include "platform/codepage.h"

namespace platform {
namespace {

std::mutex handler_mutex;

// The caller holds handler_mutex for as long as it uses the reference.
MessageHandler& installed_handler() {
  static MessageHandler handler;
  return handler;
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<Answer> parse_answer(std::string_view word) {
  word = trim(word);
  using detail::names_equal;
  if (names_equal(word, "ok")) return Answer::Ok;
  if (names_equal(word, "cancel")) return Answer::Cancel;
  if (names_equal(word, "yes")) return Answer::Yes;
  if (names_equal(word, "no")) return Answer::No;
  return std::nullopt;
}

// The next entry of QORV_MESSAGE_ANSWERS, if any is left.
std::optional<Answer> scripted_answer() {
  static std::mutex mutex;
  static std::string list;
  static std::size_t position = 0;
  const char* value = std::getenv("QORV_MESSAGE_ANSWERS");
  if (!value || !*value) return std::nullopt;
  std::lock_guard guard(mutex);
  // A changed variable starts again at its first entry; setting the same text once more does not.
  if (list != value) {
    list = value;
    position = 0;
  }
  std::string_view rest = list;
  // With "ok,,no" the calls give Ok, nothing, No and from then on nothing: an empty or unknown
  // entry still uses up its turn.
  for (std::size_t i = 0; i < position; ++i) {
    const auto comma = rest.find(',');
    if (comma == std::string_view::npos) return std::nullopt;  // used up
    rest.remove_prefix(comma + 1);
  }
  ++position;
  return parse_answer(rest.substr(0, rest.find(',')));
}

void log_message(const Message& message) {
  const char* path = std::getenv("QORV_MESSAGE_LOG");
  if (!path || !*path) return;
  std::string line;
  detail::append_escaped(line, gbk_to_utf8(message.caption));
  line += '\t';
  detail::append_escaped(line, gbk_to_utf8(message.text));
  line += '\n';
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  // A log that cannot be opened is passed over, and the message still gets its answer.
  if (fd < 0) return;
  platform::files::write_all(fd, line);  // one write per line, so lines of several processes do not mix
  ::close(fd);
}

Answer default_handler(const Message& message) {
  platform::files::write_all(STDERR_FILENO, gbk_to_locale(message.caption + ": " + message.text + "\n"));
  log_message(message);
  return scripted_answer().value_or(message.default_answer);
}

}  // namespace

Answer show_message(const Message& message) {
  try {
    // Copied under the lock and called after its release, so a handler may itself call
    // show_message or set_message_handler without a deadlock.
    MessageHandler handler;
    {
      std::lock_guard guard(handler_mutex);
      handler = installed_handler();
    }
    return handler ? handler(message) : default_handler(message);
  } catch (...) {
    // An exception from either kind of handler ends here, and the caller gets the default answer.
    return message.default_answer;
  }
}

void set_message_handler(MessageHandler handler) {
  std::lock_guard guard(handler_mutex);
  installed_handler() = std::move(handler);
}

}  // namespace platform
