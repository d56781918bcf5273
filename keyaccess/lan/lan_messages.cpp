/*
 * Joins fixed GBK texts, and for a connect failure the code and reason of the stored socket error,
 * and shows the result in a box with one OK button. The stored error is read when the box is
 * built, so the report must come before another failing socket call replaces it.
 */
#include "lan/lan_messages.h"

#include "lan/lan_texts.h"
#include "lan/net_log.h"
#include "platform/codepage.h"
#include "platform/message.h"

namespace qorv_ex::lan {

namespace {
constexpr std::size_t kMessageSize = 300;  // the buffer of the connect failure's text
constexpr std::size_t kReasonSize = 250;   // the buffer of its reason
}  // namespace

void show_plain_message(const std::string& caption, const std::string& text) {
  platform::show_message({caption, text, platform::MessageKind::Plain, platform::Answer::Ok});
}

void show_connect_failure(int code) {
  const std::string reason(platform::cut_gbk(system_error_text(last_socket_error()), kReasonSize - 1));
  const std::string text = texts::kConnectFailedHead.gbk() + std::to_string(code) +
                           texts::kConnectFailedReason.gbk() + reason + "\n" + texts::kStandAlone.gbk();
  // A long reason costs the closing stand-alone sentence first, since this cut falls at the end.
  show_plain_message(texts::kErrorCaption.gbk(), std::string(platform::cut_gbk(text, kMessageSize - 1)));
}

void show_settings_write_failed() {
  show_plain_message(texts::kWarningCaption.gbk(), texts::kSettingsWriteFailed.gbk());
}

void show_exit_notice() { show_plain_message(texts::kWarningCaption.gbk(), texts::kExitNotice.gbk()); }

}  // namespace qorv_ex::lan
