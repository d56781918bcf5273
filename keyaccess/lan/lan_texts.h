// Texts of LAN key sharing; they leave the library in GBK.
#pragma once
#include <string>

#include "platform/gbk_text.h"

namespace qorv_ex::lan::texts {

using platform::GbkText;

// Reports of network failures. The short texts name the failing call.
inline const GbkText kJoinNet{"错误,原因为："};
inline const GbkText kJoinSocket{"错误，原因为："};
inline const GbkText kAcceptFailed{"接受连接错误。"};
inline const GbkText kPeerAddressFailed{"获取连接IP有误。"};
inline const GbkText kReceiveFailed{"接收数据错误。"};
inline const GbkText kSendFailed{"发送数据错误。"};
inline const GbkText kSelectFailed{"不能异步生产监听事件。"};
inline const GbkText kPeerNotAllowed{"拒绝不在AllowedClients中的客户端："};
inline const GbkText kPeerOverAddressLimit{"拒绝超过MaxClientsPerAddress的客户端："};
inline const GbkText kPeerOverClientLimit{"拒绝超过MaxClients的客户端："};
// Before the address of a connection closed to make room for a peer of a less busy address.
inline const GbkText kIdlePeerClosed{"达到MaxClients，关闭空闲最久的客户端："};
// Before the count of the records of a minute that went over the server's limit.
inline const GbkText kRecordsOverLimit{"超过每分钟记录上限"};
// After a refused peer's address, or after kRecordsOverLimit: how many records of the
// minute were left out.
inline const GbkText kUnrecordedHead{"（另有"};
inline const GbkText kUnrecordedTail{"次未记录）"};
inline std::string unrecorded(int count) {
  return kUnrecordedHead.gbk() + std::to_string(count) + kUnrecordedTail.gbk();
}

// The connect dialog.
inline const GbkText kDialogCaption{"配置"};
inline const GbkText kOkButton{"确定"};
inline const GbkText kExitButton{"退出"};
inline const GbkText kServerPrompt{"请输入要连接的服务器："};
inline const GbkText kPortPrompt{"请输入通讯端口："};
inline const GbkText kDontShowAgain{"下次启动时不再显示该对话框"};
inline const GbkText kDialogFont{"宋体"};

// Messages of the connect dialog.
inline const GbkText kErrorCaption{"错误"};
inline const GbkText kWarningCaption{"警告"};
inline const GbkText kConnectFailedHead{"不能连接服务器，错误码为："};
inline const GbkText kConnectFailedReason{"。错误原因为："};
inline const GbkText kStandAlone{"由于没法连接服务器，所以当前程序改为单机版状态。"};
inline const GbkText kExitNotice{"你选择了退出程序，程序将退出。"};
inline const GbkText kSettingsWriteFailed{"写入配置文件错误，不能保存刚才的配置。"};

}  // namespace qorv_ex::lan::texts
