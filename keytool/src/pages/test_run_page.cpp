#include "pages/test_run_page.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

namespace keytool {

TestRunPage::TestRunPage(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("测试加密指令集"), this);
  group->setObjectName(QStringLiteral("GroupBox7"));
  auto* group_layout = new QVBoxLayout(group);
  group_layout->addWidget(new QLabel(QStringLiteral("请输入指令集文件名："), group));
  LabeledEdit1 = new QLineEdit(group);
  LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
  LabeledEdit1->setAcceptDrops(true);
  LabeledEdit1->installEventFilter(this);
  group_layout->addWidget(LabeledEdit1);
  layout->addWidget(group);
  layout->addStretch();
}

void TestRunPage::TakeDroppedFiles(const QStringList& files) {
  for (const QString& file : files) {
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.mid(dot).toUpper() == QLatin1String(".EXP")) LabeledEdit1->setText(file);
    LabeledEdit1->selectAll();
  }
}

bool TestRunPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != LabeledEdit1) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    auto* drag = static_cast<QDropEvent*>(event);
    if (drag->mimeData()->hasUrls()) {
      drag->acceptProposedAction();
      return true;
    }
  } else if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (drop->mimeData()->hasUrls()) {
      QStringList files;
      for (const QUrl& url : drop->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
      emit filesDropped(files);
      drop->acceptProposedAction();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace keytool
