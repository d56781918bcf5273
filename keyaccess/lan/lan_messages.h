// The message boxes of LAN sharing: the network reports and the connect dialog's messages.
// Every one is a plain box (no icon) without an owner window, with an OK button.
#pragma once
#include <string>

namespace qorv_ex::lan {

// caption and text in GBK.
void show_plain_message(const std::string& caption, const std::string& text);

// The connect failure: the code and the reason of the stored socket error, and that the
// program goes on stand-alone.
void show_connect_failure(int code);
// The dialog's settings could not be saved.
void show_settings_write_failed();
// The dialog was left other than by OK: the program ends.
void show_exit_notice();

}  // namespace qorv_ex::lan
