// The code generator page "加密代码生成器": its custom-key group, the development
// language, the generate button and the two panes with the splitter between them.
#pragma once
#include <QWidget>

#include "services.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace keytool {

class CustomKeyGroup;
class CustomKeyStore;

class CodeGeneratorPage : public QWidget {
  Q_OBJECT
 public:
  CodeGeneratorPage(CustomKeyStore& keys, const KeytoolServices& services, QWidget* parent);

  CustomKeyGroup* KeyGroup;
  QComboBox* ComboBox1;     // the custom key
  QLineEdit* Edit7;         // its first code
  QLineEdit* Edit8;         // its second code
  QPushButton* BitBtn4;     // "添加密匙…"
  QPushButton* BitBtn5;     // "删除密匙"
  QPushButton* BitBtn8;     // "备份密匙…"
  QComboBox* ComboBox5;     // the development language
  QPushButton* BitBtn3;     // "生成函数…"
  QPlainTextEdit* Memo3;    // upper pane: hints and generated code
  QFrame* Panel2;           // splitter bar between the panes
  QPlainTextEdit* Memo4;    // lower pane: welcome text

  // Whether a function can be generated with what the page holds.
  bool IsGeneratorReady() const;

  // Dragging the splitter: over the upper pane, the lower pane, the bar itself.
  bool Memo3DragOver(QObject* source, int y);
  bool Memo4DragOver(QObject* source, int y);
  bool Panel2DragOver(QObject* source);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DragSplitter(const QPoint& global);
  bool splitter_dragging_ = false;
};

}  // namespace keytool
