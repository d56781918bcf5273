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

class SetEditorDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SetEditorDialog(CompilerControl& compiler, QWidget* parent = nullptr);

  // The set once OK accepted it; none while the dialog is open, after Cancel, or when nothing
  // was changed.
  const std::optional<EditedSet>& Result() const { return result_; }

  // Replaces the grid's lines (the caller's set, before the dialog is shown).
  void SetLines(const QStringList& lines);
  QStringList Lines() const;
  // The set's InstructionText, or empty; fills messageList and sets the grid's height.
  QString ValidateGrid();

  bool modified = false;

  QLineEdit* nameEdit;    // 指令集名称：
  QLineEdit* remarkEdit;  // 描述与备注：
  QTableWidget* statementGrid;
  QPlainTextEdit* messageList;
  QPushButton* okButton;      // 确定
  QPushButton* tidyButton;    // 语法修整
  QPushButton* cancelButton;  // 取消

  static constexpr int kGridTall = 258;
  static constexpr int kGridShort = 145;

 public slots:
  void Shown();
  void NameChanged();
  void RemarkChanged();
  void StatementsChanged();
  // Enter inserts a line after the current one; Backspace on an empty line deletes it.
  // True when the key was used here.
  bool GridKeyPress(int key);
  void Confirm();
  void TidySyntax();
  void Cancel();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildNameFields(QVBoxLayout* layout);
  void BuildGrid(QVBoxLayout* layout);
  void BuildMessageList(QVBoxLayout* layout);
  void BuildButtons(QVBoxLayout* layout);
  void Wire();
  void SetGridHeight(int height);
  void Renumber();
  void EditCurrent();
  void RowMoved(int logical, int old_visual, int new_visual);
  CompilerControl& compiler_;
  std::optional<EditedSet> result_;
  bool shown_ = false;
  bool moving_ = false;
};

}  // namespace keytool
