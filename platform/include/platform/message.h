// The one seam through which the libraries show messages and ask questions. By default the
// text goes to standard error and the default answer is taken; tests and hosts with a
// window system install their own handler.
//
// The default handler
// - writes "caption: text" and a line feed to standard error, in the locale's encoding;
// - when QORV_MESSAGE_LOG names a file, appends "<caption>\t<text>" and a line feed to
//   it in UTF-8 (created 0600), a backslash, tab, line feed and carriage return in either
//   written as \\ \t \n \r so that every message is one line;
// - when QORV_MESSAGE_ANSWERS holds a comma-separated list of "ok", "cancel", "yes" and
//   "no" (without case, blanks ignored), answers each message with the next entry; an
//   empty or unknown entry, and every message after the list is used up, takes the
//   message's default answer. The position is kept per process and starts again when
//   the variable's value changes.
// Thread-safe; nothing throws.
#pragma once
#include <functional>
#include <string>

namespace platform {

// The icon a box shows; Plain shows none.
enum class MessageKind { Information, Warning, Error, Question, Plain };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
  std::string caption;  // GBK
  std::string text;     // GBK
  MessageKind kind = MessageKind::Information;
  Answer default_answer = Answer::Ok;
};

using MessageHandler = std::function<Answer(const Message&)>;

// Shows the message through the installed handler (a handler that throws gives the
// default answer).
Answer show_message(const Message& message);
// Installs a handler for this library (each library links its own copy of the platform
// layer) for all its threads; an empty handler restores the default.
void set_message_handler(MessageHandler handler);

}  // namespace platform
