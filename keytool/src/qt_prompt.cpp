/*
 * Turns a Prompt into a modal QMessageBox and its button back into a PromptAnswer. The box sits
 * over the active window, takes its caption, text, icon and buttons from the prompt, and blocks in
 * exec until the user answers. ToButton maps answers to Qt buttons for the preselected one; the
 * switch after exec maps the other way.
 */
#include "qt_prompt.h"

#include <QApplication>
#include <QMessageBox>

namespace keytool {
namespace {

QMessageBox::StandardButton ToButton(PromptAnswer answer) {
  switch (answer) {
    case PromptAnswer::Ok: return QMessageBox::Ok;
    case PromptAnswer::Cancel: return QMessageBox::Cancel;
    case PromptAnswer::Yes: return QMessageBox::Yes;
    case PromptAnswer::No: return QMessageBox::No;
  }
  // Reached only by a value outside the four enumerators.
  return QMessageBox::Ok;
}

}  // namespace

PromptAnswer QtPrompt::Ask(const Prompt& prompt) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(prompt.caption));
  // Texts carry the original CR line breaks.
  box.setText(QString::fromStdString(prompt.text).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                  .replace(QLatin1Char('\r'), QLatin1Char('\n')));
  switch (prompt.icon) {
    case PromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Error: box.setIcon(QMessageBox::Critical); break;
  }
  switch (prompt.buttons) {
    case PromptButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case PromptButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case PromptButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case PromptButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  // Must follow setStandardButtons: Qt finds the default among the buttons already in the box.
  box.setDefaultButton(ToButton(prompt.default_answer));
  switch (box.exec()) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    // Cancel lands here. A Yes/No box has no Cancel, so there the fallback answer is No.
    default: return prompt.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
  }
}

}  // namespace keytool
