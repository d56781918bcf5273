// The instruction-set editor: a name, a remark and one statement per grid line, each
// passing keytool's own check and then the compiler's.
#pragma once
#include <QDialog>
#include <QStringList>

#include "set_results.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace keytool {

class CompilerControl;

class TFormAddExp : public QDialog {
  Q_OBJECT
 public:
  TFormAddExp(CompilerControl& compiler, EditSetResults& results, QWidget* parent = nullptr);

  // Replaces the grid's lines (the caller's set, before the dialog is shown).
  void SetLines(const QStringList& lines);
  QStringList Lines() const;
  // The set's InstructionText, or empty; fills Memo1 and sets the grid's height.
  QString ValidateGrid();

  bool FDialogModified = false;
  QString FErrorText;

  QLineEdit* LabeledEdit1;  // 指令集名称：
  QLineEdit* LabeledEdit2;  // 描述与备注：
  QTableWidget* ValueListEditor1;
  QPlainTextEdit* Memo1;
  QPushButton* BitBtn3;  // 确定
  QPushButton* BitBtn1;  // 语法修整
  QPushButton* BitBtn2;  // 取消

  static constexpr int kGridTall = 258;
  static constexpr int kGridShort = 145;

 public slots:
  void FormShow();
  void LabeledEdit1Change();
  void LabeledEdit2Change();
  void ValueListEditor1StringsChange();
  // Enter inserts a line after the current one; Backspace on an empty line deletes it.
  // True when the key was used here.
  bool ValueListEditor1KeyPress(int key);
  void BitBtn3Click();
  void BitBtn1Click();
  void BitBtn2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetGridHeight(int height);
  void Renumber();
  void EditCurrent();
  void RowMoved(int logical, int old_visual, int new_visual);
  CompilerControl& compiler_;
  EditSetResults& results_;
  bool shown_ = false;
  bool moving_ = false;
};

}  // namespace keytool
