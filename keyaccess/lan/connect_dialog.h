// The connect dialog of ConnectDlg: the server name, the port and "do not show again".
// With a display it is a Qt dialog from a plugin; without one it asks on the terminal.
#pragma once
#include <string>

namespace qorv_ex::lan {

struct ConnectFields {
  std::string server;  // GBK
  std::string port;    // GBK
  bool dont_show_again = false;
};

enum class DialogEnd { Ok, Exit };

// ConnectDlg: the server and port of Setting.ini, shown in the dialog first when its
// IsShow is 1, then connected to; leaving the dialog other than by OK ends the process.
int connect_with_dialog();

// Shows the dialog with the fields filled in; OK leaves the edited fields.
DialogEnd run_connect_dialog(ConnectFields& fields);

// The two ways of showing it.
bool display_available();
// nullopt-like: false when the plugin cannot be loaded or shows nothing.
bool run_plugin_dialog(ConnectFields& fields, DialogEnd& end);
// Prompts on standard error and reads standard input; an empty answer keeps the shown
// value, "q" at any prompt leaves as Exit does, and the end of the input takes what is
// shown, as the default button does.
DialogEnd run_terminal_dialog(ConnectFields& fields);

}  // namespace qorv_ex::lan
