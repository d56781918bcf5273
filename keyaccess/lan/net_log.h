// Reports of network failures: a time-stamped record in ServerLog.txt (in the current
// folder) and, when message boxes are switched on, a message shown from a thread of its
// own so that neither the caller nor the server thread waits for a user. Texts are GBK.
#pragma once
#include <string>
#include <string_view>

namespace qorv_ex::lan {

inline constexpr const char* kLogFileName = "ServerLog.txt";
inline constexpr int kShowMessages = 1;  // InfoMode that also shows reports

// LastSocketError: the error number of the last failing socket call of the library.
void store_socket_error(int error);
int last_socket_error();

// The system's text for an error number ("" when it has none).
std::string system_error_text(int error);

// Appends one record: the local time and the text, a zero byte, CR LF.
void write_server_log(std::string_view text);
// Report with the calling thread's current error number (errno).
void report_net_error(const char* text);
// Report with LastSocketError.
void report_socket_error(const char* text);

// Stores errno as LastSocketError and reports it; errno is kept.
void report_failed_call(const char* text);

// SetInfoMode and GetInfoMode: whether reports are also shown (kShowMessages).
int set_info_mode(int mode);
int get_info_mode();
// GetConnectLastError: LastSocketError, and its text into out (at least 250 bytes; the
// text is cut to fit).
int connect_last_error(char* out);

}  // namespace qorv_ex::lan
