// The instruction-set editor: a name, a remark and one statement per grid line, each
// passing keytool's own check and then the compiler's.
#pragma once
#include <QDialog>
#include <QStringList>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace keytool {

class CompilerControl;

// A set as the editor accepted it.
struct EditedSet {
  QString name;  // as typed
  QString remark;
  QString expressions;  // the set's InstructionText
};

// What the editor starts with: a new set's remark, or the set to modify.
struct SetDraft {
  QString name;
  QString remark;
  QStringList lines = {QString()};  // one statement a line
};

class SetEditorDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SetEditorDialog(CompilerControl& compiler, const SetDraft& draft = {}, QWidget* parent = nullptr);

  // The set once OK accepted it; none while the dialog is open, after Cancel, or when nothing
  // was changed.
  const std::optional<EditedSet>& Result() const { return result_; }

  // The grid's height without and with the messages beneath it.
  static constexpr int kGridTall = 258;
  static constexpr int kGridShort = 145;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildNameFields(QVBoxLayout* layout);
  void BuildGrid(QVBoxLayout* layout);
  void BuildMessageList(QVBoxLayout* layout);
  void BuildButtons(QVBoxLayout* layout);
  void Wire();
  void Shown();
  void NameChanged();
  void RemarkChanged();
  void StatementsChanged();
  // Enter inserts a line after the current one; Backspace on an empty line deletes it.
  // True when the key was used here.
  bool GridKeyPress(int key);
  void Confirm();
  void TidySyntax();
  // Replaces the grid's lines.
  void SetLines(const QStringList& lines);
  QStringList Lines() const;
  // The set's InstructionText, or empty; fills messageList and sets the grid's height.
  QString ValidateGrid();
  void SetGridHeight(int height);
  void Renumber();
  void EditCurrent();
  void RowMoved(int logical, int old_visual, int new_visual);

  CompilerControl& compiler_;
  std::optional<EditedSet> result_;
  bool shown_ = false;
  bool moving_ = false;
  bool modified_ = false;

  QLineEdit* name_edit_;    // "指令集名称："
  QLineEdit* remark_edit_;  // "描述与备注："
  QTableWidget* statement_grid_;
  QPlainTextEdit* message_list_;
  QPushButton* ok_button_;      // "确定"
  QPushButton* tidy_button_;    // "语法修整"
  QPushButton* cancel_button_;  // "取消"
};

}  // namespace keytool
