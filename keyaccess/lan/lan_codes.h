// Result codes that LAN key sharing adds to those of the key exports.
#pragma once

namespace qorv_ex::lan {

inline constexpr int kSendReceiveFailed = -1088;
inline constexpr int kRequestNotHandled = -1092;  // unknown code, or a request refused as malformed
inline constexpr int kNotConnected = -1095;
inline constexpr int kListenSocketFailed = -1098;
inline constexpr int kListenFailed = -2002;
inline constexpr int kNoClient = -2005;
inline constexpr int kClientIndexOutOfRange = -2006;
inline constexpr int kCloseFailed = -2009;
inline constexpr int kEchoDiffers = -2022;
inline constexpr int kServedKeyUnfit = -2028;
inline constexpr int kServerRefused = -2107;  // type query failed, or the info window refused a text

}  // namespace qorv_ex::lan
