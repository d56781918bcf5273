// The test page "测试运行": runs one compiled set in the user key beside the software
// evaluation of the same set.
#pragma once
#include <QStringList>
#include <QWidget>

class QLineEdit;

namespace keytool {

class TestRunPage : public QWidget {
  Q_OBJECT
 public:
  explicit TestRunPage(QWidget* parent);

  QLineEdit* LabeledEdit1;  // "请输入指令集文件名：", the compiled file; .Exp files may be dropped here

  // Of the files dropped, the last compiled file (.Exp in any case) becomes the file name,
  // which is then selected.
  void TakeDroppedFiles(const QStringList& files);

 signals:
  void filesDropped(const QStringList& files);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace keytool
