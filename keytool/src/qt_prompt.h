// Message boxes of keytool, owned by the application.
#pragma once
#include "keytool/prompt.h"

namespace keytool {

class QtPrompt final : public UserPrompt {
 public:
  PromptAnswer Ask(const Prompt& prompt) override;
};

}  // namespace keytool
