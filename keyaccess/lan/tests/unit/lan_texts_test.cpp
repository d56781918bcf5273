// The GBK texts say what they should.
#include "lan/lan_texts.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

using namespace qorv_ex::lan::texts;

// Converts each GBK constant to UTF-8 and compares it with the same words written out readably, so
// a wrong byte in a constant shows up as a mismatch.
TEST(LanTexts, AreTheGbkFormsOfTheirWords) {
  // The first two texts differ only in their comma, ASCII in kJoinNet and full-width in
  // kJoinSocket, so neither can stand in for the other in the log's records.
  const std::pair<const char*, const char*> cases[] = {
      {kJoinNet, "错误,原因为："},
      {kJoinSocket, "错误，原因为："},
      {kAcceptFailed, "接受连接错误。"},
      {kPeerAddressFailed, "获取连接IP有误。"},
      {kReceiveFailed, "接收数据错误。"},
      {kSendFailed, "发送数据错误。"},
      {kSelectFailed, "不能异步生产监听事件。"},
      {kPeerNotAllowed, "拒绝不在AllowedClients中的客户端："},
      {kDialogCaption, "配置"},
      {kOkButton, "确定"},
      {kExitButton, "退出"},
      {kServerPrompt, "请输入要连接的服务器："},
      {kPortPrompt, "请输入通讯端口："},
      {kDontShowAgain, "下次启动时不再显示该对话框"},
      {kDialogFont, "宋体"},
      {kErrorCaption, "错误"},
      {kWarningCaption, "警告"},
      {kConnectFailedHead, "不能连接服务器，错误码为："},
      {kConnectFailedReason, "。错误原因为："},
      {kStandAlone, "由于没法连接服务器，所以当前程序改为单机版状态。"},
      {kExitNotice, "你选择了退出程序，程序将退出。"},
      {kSettingsWriteFailed, "写入配置文件错误，不能保存刚才的配置。"},
  };
  for (const auto& [gbk, utf8] : cases) EXPECT_EQ(platform::gbk_to_utf8(gbk), utf8);
}

}  // namespace
