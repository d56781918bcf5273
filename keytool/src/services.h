// Everything the windows reach outside themselves, so that the program wires the real
// things and the window tests wire fakes.
#pragma once
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace keytool {

class ControlFactory;
class KeyAccess;
class LibraryInstaller;
class UserPrompt;

struct FileDialogRequest {
  QString title;
  QString filter;               // Qt form: "name(*.ext);;name(*.*)"
  QString file_name = {};       // offered at first
  QString default_suffix = {};  // added to a name typed without one (no dot)
  QString folder = {};          // where the dialog opens; empty: the current folder
  bool confirm_overwrite = true;  // a save dialog asks before an existing file is chosen
};

struct KeytoolServices {
  UserPrompt* prompt = nullptr;
  ControlFactory* controls = nullptr;
  KeyAccess* keys = nullptr;
  LibraryInstaller* installer = nullptr;
  // Runs a modal dialog and returns its result.
  std::function<int(QDialog&)> run_dialog;
  // Save and open dialogs; an empty text means cancelled.
  std::function<QString(QWidget*, const FileDialogRequest&)> save_file_name;
  std::function<QString(QWidget*, const FileDialogRequest&)> open_file_name;
  // Opens a help page in the desktop's browser; not_shown runs, at once or later, when it
  // cannot be shown (the page is missing, or no browser can be started).
  std::function<void(const QString& page, std::function<void()> not_shown)> open_help;
  // Shows a text file of usage notes (GBK) in the desktop's text viewer; false when it
  // cannot be read. not_shown runs, at once or later, when no viewer can be started.
  std::function<bool(const QString& path, std::function<void()> not_shown)> open_notes;
};

// The program's own services over Qt: message boxes, file dialogs, modal dialogs, the
// browser, the text viewer. Controls, keys and the installer are set by the caller.
KeytoolServices DesktopServices(UserPrompt& prompt);

}  // namespace keytool
