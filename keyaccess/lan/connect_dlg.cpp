// ConnectDlg: connect with the settings of Setting.ini, after showing them in the connect
// dialog unless the user has turned it off.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "keycore/key_files_io.h"
#include "lan/client_connection.h"
#include "lan/connect_dialog.h"
#include "lan/lan_messages.h"
#include "lan/settings_file.h"
#include "platform/codepage.h"
#include "platform/profile.h"

namespace qorv_ex::lan {

namespace {

constexpr std::size_t kServerNameSize = 100;  // read sizes of the settings, terminator included
constexpr std::size_t kNumberSize = 20;

std::atomic<int> connect_result{0};

std::string read_setting(const char* section, const char* key, const char* def, std::size_t size) {
  std::string buffer(size, '\0');
  const std::size_t n = platform::profile::get_string(section, key, def, buffer.data(), size, setting_path());
  buffer.resize(n);
  return buffer;
}

int connect_and_report(const std::string& server, const std::string& port) {
  const int rc = connect_server(server.c_str(), std::atoi(port.c_str()));
  if (rc != 0) show_connect_failure(rc);
  return rc;
}

bool save_settings(const ConnectFields& fields) {
  const std::string& file = setting_path();
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  const std::string server(platform::cut_gbk(fields.server, kServerNameSize - 1));
  const std::string port(platform::cut_gbk(fields.port, kNumberSize - 1));
  return platform::profile::write_string("ConnectServer", "ServerName", server.c_str(), file) &&
         platform::profile::write_string("ConnectServer", "PORT", port.c_str(), file) &&
         platform::profile::write_string("ShowDlg", "IsShow", fields.dont_show_again ? "0" : "1", file);
}

// The dialog's OK: save what it shows, then connect with it.
int confirm_dialog(const ConnectFields& fields) {
  keyaccess::files::clear_file_attributes(setting_path());  // a read-only file can still be rewritten
  if (!save_settings(fields)) {
    show_settings_write_failed();
    return 0;
  }
  return connect_and_report(std::string(platform::cut_gbk(fields.server, kServerNameSize - 1)),
                            std::string(platform::cut_gbk(fields.port, kNumberSize - 1)));
}

// Leaving the dialog other than by OK ends the program at once, without its shutdown code.
[[noreturn]] void exit_own_process() {
  show_exit_notice();
  ::_exit(0);
}

}  // namespace

int connect_with_dialog() {
  connect_result.store(0);
  ConnectFields fields;
  fields.server = read_setting("ConnectServer", "ServerName", "127.0.0.1", kServerNameSize);
  fields.port = read_setting("ConnectServer", "PORT", "3001", kNumberSize);
  if (std::atoi(read_setting("ShowDlg", "IsShow", "1", kNumberSize).c_str()) == 1) {
    if (run_connect_dialog(fields) == DialogEnd::Exit) exit_own_process();
    connect_result.store(confirm_dialog(fields));
    return connect_result.load();
  }
  connect_result.store(connect_and_report(fields.server, fields.port));
  return connect_result.load();
}

}  // namespace qorv_ex::lan
