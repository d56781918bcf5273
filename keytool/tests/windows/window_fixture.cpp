#include "window_fixture.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>

#include "keytool/app_dir.h"
#include "keytool/custom_key_store.h"
#include "keytool/gbk.h"
#include "keytool/hint_flag.h"
#include "keytool/key_database.h"
#include "set_editor_dialog.h"

namespace keytool::testing {

WindowFixture::WindowFixture() : registry("QORV_REGISTRY_DIR", dir.path()) {
  SetAppDir(dir.path());
  std::string error;
  PrepareCustomKeyDatabase(dir.file(kCustomKeyDbName), error);
  PrepareKeyTimerDatabase(dir.file(kKeyTimerDbName), error);
  StoreHintChoice(false);
}

WindowFixture::~WindowFixture() {
  main.reset();
  data.reset();
  ClearProgramFolders();
}

MainWindow& WindowFixture::Create(bool show) {
  data = std::make_unique<KeytoolData>(prompt);
  data->Open([](const std::string&) { return false; });
  KeytoolServices services;
  services.prompt = &prompt;
  services.controls = control_factory;
  services.keys = key_access;
  services.installer = &installer;
  services.run_dialog = [this](QDialog& dialog) {
    if (dialogs.empty()) return static_cast<int>(QDialog::Rejected);
    auto script = std::move(dialogs.front());
    dialogs.pop_front();
    return script(dialog);
  };
  services.save_file_name = [this](QWidget*, const FileDialogRequest& request) {
    save_requests << request;
    return save_names.isEmpty() ? QString() : save_names.takeFirst();
  };
  services.open_file_name = [this](QWidget*, const FileDialogRequest& request) {
    open_requests << request;
    return open_names.isEmpty() ? QString() : open_names.takeFirst();
  };
  services.open_help = [this](const QString& page, std::function<void()> not_shown) {
    help_pages << page;
    if (!help_opens) not_shown();
  };
  services.open_notes = [this](const QString& path, std::function<void()> not_shown) {
    opened_notes << path;
    if (!notes_open) not_shown();
    return true;
  };
  main = std::make_unique<MainWindow>(*data, services);
  if (main->Create() && show) main->show();
  return *main;
}

void WindowFixture::AddKey(const std::string& name, const std::string& code1, const std::string& code2) {
  CustomKeyStore store;
  store.Open(dir.file(kCustomKeyDbName));
  store.Append({name, code1, code2});
}

QStringList WindowFixture::Texts() const {
  QStringList texts;
  for (const Prompt& shown : prompt.shown) texts << QString::fromStdString(shown.text);
  return texts;
}

std::function<int(QDialog&)> EditorWithLines(const QString& name, const QStringList& lines) {
  return [=](QDialog& dialog) {
    auto& editor = dynamic_cast<SetEditorDialog&>(dialog);
    editor.show();
    editor.nameEdit->setText(name);
    editor.SetLines(lines);
    editor.StatementsChanged();
    editor.Confirm();
    return editor.result();
  };
}

void WriteSampleLanguage(WindowFixture& f) {
  std::filesystem::create_directory(f.File("L"));
  const auto write = [&](const std::string& name, const std::string& text) {
    f.dir.write_file(name, Utf8ToGbk(text));
  };
  write("LanguageSel.ini", "<未选择开发语言>\r\nL\r\nEmpty\r\n");
  std::filesystem::create_directory(f.File("Empty"));
  write("L/FunctionSel.ini", "<未选择函数名>\r\nAdd\r\nUnit\r\n");
  write("L/CodeSnippet.ini", "[Z]\r\nxor=@1^=@2;\r\nlm=rol(@1);\r\nrm=ror(@1);\r\n");
  write("L/Add.txt", "Exp=+\r\nExt=out\r\n@C1=key(@p)\r\n@Va=a\r\n@Vb=b\r\n@end\r\nadd: @1\r\n");
  write("L/Add.des", "加法的说明\r\n第二行\r\n");
  write("L/Unit.txt", "Exp=M\r\nModuleFileName=Unit.c\r\n@end\r\nunit\r\n#Add#\r\n");
  write("L/Unit.des", "单元的说明\r\n");
}

QTabWidget* Tabs(const QWidget& window) { return Find<QTabWidget>(window, "pages"); }

void SimKeyWindowTest::init() {
  k = std::make_unique<SimKeyWindow>();
  f = &k->window;
  sim = &k->sim;
}

void SimKeyWindowTest::cleanup() { k.reset(); }

bool ShowPageActive(MainWindow& window, QWidget* page) {
  Tabs(window)->setCurrentWidget(page);
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

}  // namespace keytool::testing
