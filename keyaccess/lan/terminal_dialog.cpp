// The connect dialog on the terminal, for programs that run without a display.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "lan/connect_dialog.h"
#include "lan/lan_texts.h"
#include "platform/codepage.h"

namespace qorv_ex::lan {

namespace {

void say(const std::string& gbk) {
  const std::string text = platform::gbk_to_locale(gbk);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// One answer line, in GBK; nullopt at the end of the input.
std::optional<std::string> answer() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return platform::locale_charset() == "UTF-8" ? platform::utf8_to_gbk(line) : line;
}

// A server or port cannot be named "q" on purpose: at every prompt it leaves as Exit does.
bool leaves(const std::string& answer) {
  return answer == "q" || answer == "Q" || answer == texts::kExitButton.gbk();
}

bool is_yes(const std::string& text) { return text == "y" || text == "Y" || text == "yes" || text == "1"; }

}  // namespace

DialogEnd run_terminal_dialog(ConnectFields& fields) {
  say(texts::kDialogCaption.gbk() + "\n");
  const std::pair<const platform::GbkText&, std::string&> edits[] = {{texts::kServerPrompt, fields.server},
                                                                      {texts::kPortPrompt, fields.port}};
  for (const auto& [prompt, value] : edits) {
    say(prompt.gbk() + " [" + value + "] ");
    const auto line = answer();
    if (!line) return DialogEnd::Ok;
    if (leaves(*line)) return DialogEnd::Exit;
    if (!line->empty()) value = *line;  // an empty answer keeps the value shown
  }
  say(texts::kDontShowAgain.gbk() + " [y/N] ");
  const auto dont_show = answer();
  if (!dont_show) return DialogEnd::Ok;
  if (leaves(*dont_show)) return DialogEnd::Exit;
  fields.dont_show_again = is_yes(*dont_show);
  say(texts::kOkButton.gbk() + " [Enter] / " + texts::kExitButton.gbk() + " [q] ");
  const auto choice = answer();
  return choice && leaves(*choice) ? DialogEnd::Exit : DialogEnd::Ok;
}

}  // namespace qorv_ex::lan
