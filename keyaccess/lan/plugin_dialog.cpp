// The connect dialog through the Qt plugin, loaded only when it is to be shown.
#include <cstdlib>
#include <cstring>

#include "lan/connect_dialog.h"
#include "lan/connect_dialog_plugin.h"
#include "lan/lan_texts.h"
#include "lan/net_log.h"
#include "platform/codepage.h"
#include "platform/library.h"

namespace qorv_ex::lan {

namespace {

// Copies at most size - 1 bytes and ends them with a zero, so size must be at least 1. Ten bytes
// put into a buffer of eight leave seven and the zero.
void put(char* out, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

}  // namespace

bool display_available() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as no display.
    if (value && *value) return true;
  }
  return false;
}

// A false result means that no dialog was shown. fields and end are then unchanged, so the caller
// can still ask in another way.
bool run_plugin_dialog(ConnectFields& fields, DialogEnd& end) {
  // The library stays loaded once it has shown a dialog: Qt cannot be unloaded safely.
  static void* plugin =
      platform::load_library(QORV_CONNECT_DIALOG_PLUGIN, reinterpret_cast<const void*>(&run_plugin_dialog));
  // The static is set by the first call alone, so a failed load is remembered and not tried again.
  if (!plugin) return false;
  auto run = reinterpret_cast<QorvConnectDialogRun>(platform::library_symbol(plugin, QORV_CONNECT_DIALOG_ENTRY));
  if (!run) return false;

  // The dialog speaks UTF-8: the texts as written.
  const std::string caption(texts::kDialogCaption.utf8());
  const std::string server_prompt(texts::kServerPrompt.utf8());
  const std::string port_prompt(texts::kPortPrompt.utf8());
  const std::string dont_show(texts::kDontShowAgain.utf8());
  const std::string ok(texts::kOkButton.utf8());
  const std::string exit(texts::kExitButton.utf8());
  const std::string font(texts::kDialogFont.utf8());
  // Holds bare pointers into the strings above, which must live until run returns.
  const QorvConnectDialogTexts dialog_texts{caption.c_str(), server_prompt.c_str(), port_prompt.c_str(),
                                            dont_show.c_str(), ok.c_str(), exit.c_str(), font.c_str()};
  QorvConnectDialogFields dialog_fields{};
  put(dialog_fields.server, sizeof dialog_fields.server, platform::gbk_to_utf8(fields.server));
  put(dialog_fields.port, sizeof dialog_fields.port, platform::gbk_to_utf8(fields.port));

  const int shown = run(&dialog_texts, &dialog_fields);
  if (shown == QORV_DIALOG_NOT_SHOWN) return false;
  // The plugin fills these buffers itself; a zero in the last byte bounds the reads below.
  dialog_fields.server[sizeof dialog_fields.server - 1] = 0;
  dialog_fields.port[sizeof dialog_fields.port - 1] = 0;
  fields.server = platform::utf8_to_gbk(dialog_fields.server);
  fields.port = platform::utf8_to_gbk(dialog_fields.port);
  fields.dont_show_again = dialog_fields.dont_show_again != 0;
  // A result other than OK counts as Exit here, unknown values included.
  end = shown == QORV_DIALOG_OK ? DialogEnd::Ok : DialogEnd::Exit;
  return true;
}

DialogEnd run_connect_dialog(ConnectFields& fields) {
  DialogEnd end = DialogEnd::Ok;
  // Without a display the plugin is not even loaded. The terminal dialog also takes over when the
  // plugin could not show its own.
  if (display_available() && run_plugin_dialog(fields, end)) return end;
  return run_terminal_dialog(fields);
}

}  // namespace qorv_ex::lan
