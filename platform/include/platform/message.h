// The one seam through which the libraries show messages and ask questions. By default the
// text goes to standard error and the default answer is taken; tests and hosts with a
// window system install their own handler.
#pragma once
#include <functional>
#include <string>

namespace platform {

enum class MessageKind { Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
  std::string caption;  // GBK
  std::string text;     // GBK
  MessageKind kind = MessageKind::Information;
  Answer default_answer = Answer::Ok;
};

using MessageHandler = std::function<Answer(const Message&)>;

Answer show_message(const Message& message);
// Installs a handler for this library; an empty handler restores the default.
void set_message_handler(MessageHandler handler);

}  // namespace platform
