// The connect dialog on the terminal, for programs that run without a display.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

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

// Asks for one field; an empty answer or the end of the input keeps it.
bool ask(const platform::GbkText& prompt, std::string& value) {
  say(prompt.gbk() + " [" + value + "] ");
  const auto line = answer();
  if (line && !line->empty()) value = *line;
  return line.has_value();
}

bool is_yes(const std::string& text) { return text == "y" || text == "Y" || text == "yes" || text == "1"; }

}  // namespace

DialogEnd run_terminal_dialog(ConnectFields& fields) {
  say(texts::kDialogCaption.gbk() + "\n");
  if (!ask(texts::kServerPrompt, fields.server)) return DialogEnd::Ok;
  if (!ask(texts::kPortPrompt, fields.port)) return DialogEnd::Ok;
  say(texts::kDontShowAgain.gbk() + " [y/N] ");
  const auto dont_show = answer();
  if (!dont_show) return DialogEnd::Ok;
  fields.dont_show_again = is_yes(*dont_show);
  say(texts::kOkButton.gbk() + " [Enter] / " + texts::kExitButton.gbk() + " [q] ");
  const auto choice = answer();
  if (choice && (*choice == "q" || *choice == "Q" || *choice == texts::kExitButton.gbk())) return DialogEnd::Exit;
  return DialogEnd::Ok;
}

}  // namespace qorv_ex::lan
