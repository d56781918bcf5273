// The code generator page as a test sees it: what the panes show, what the dialogs were
// asked, and scripted answers.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "fake_controls.h"
#include "keytool/code_generator.h"

namespace keytool::testing {

inline constexpr char kFakeTimeText[] = "2024-05-06 07:08:09";

class FakeGeneratorView final : public GeneratorView {
 public:
  UserPrompt& Prompt() override { return prompt; }
  void ShowCode(const std::string& text) override { code = text; }
  void ShowSample(const std::string& text) override { sample = text; }
  void ShowKeyList(const std::string& text) override { key_list = text; }
  std::optional<SetNaming> NameSet(const SetNamingRequest& request) override {
    naming_requests.push_back(request);
    return naming;
  }
  std::string ChooseModuleFile(const ModuleFileRequest& request) override {
    save_requests.push_back(request);
    return module_file;
  }
  void OpenNotes(const std::string& path) override { opened_notes.push_back(path); }
  std::string TimeText() override { return kFakeTimeText; }

  ScriptedPrompt prompt;
  std::string code = "old code", sample = "old sample", key_list;
  std::optional<SetNaming> naming = SetNaming{"我的指令集", "备注"};  // nullopt: cancelled
  std::vector<SetNamingRequest> naming_requests;
  std::string module_file;  // empty: the save dialog is cancelled
  std::vector<ModuleFileRequest> save_requests;
  std::vector<std::string> opened_notes;
};

}  // namespace keytool::testing
