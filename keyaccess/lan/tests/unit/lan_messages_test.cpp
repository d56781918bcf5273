// The connect dialog's messages are plain boxes with an OK button, under their captions.
#include "lan/lan_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "lan/lan_texts.h"
#include "lan/net_log.h"
#include "platform/message.h"

namespace {

using namespace qorv_ex::lan;

// Runs each message function under a handler that collects the message in a vector, then checks
// that exactly one plain box came up, with the expected GBK caption and OK as its default answer.
TEST(LanMessages, TheDialogsMessagesArePlainBoxes) {
  std::vector<platform::Message> shown;
  platform::set_message_handler([&](const platform::Message& m) {
    shown.push_back(m);
    // This differs from the default answer checked below, so the two can't be confused.
    return platform::Answer::Cancel;
  });
  store_socket_error(ECONNREFUSED);
  const std::pair<std::function<void()>, const platform::GbkText*> cases[] = {
      {[] { show_connect_failure(-1095); }, &texts::kErrorCaption},
      {show_settings_write_failed, &texts::kWarningCaption},
      {show_exit_notice, &texts::kWarningCaption},
  };
  for (const auto& [show, caption] : cases) {
    shown.clear();
    show();
    ASSERT_EQ(shown.size(), 1u) << caption->utf8();
    EXPECT_EQ(shown[0].caption, caption->gbk());
    EXPECT_EQ(shown[0].kind, platform::MessageKind::Plain) << shown[0].text;
    EXPECT_EQ(shown[0].default_answer, platform::Answer::Ok) << shown[0].text;
  }
  // The handler refers to the local vector, so it must be gone before that vector is.
  platform::set_message_handler(nullptr);
}

}  // namespace
