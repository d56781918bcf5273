#include "pages/code_generator_page.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/custom_key_group.h"

namespace keytool {

CodeGeneratorPage::CodeGeneratorPage(CustomKeyStore& keys, const KeytoolServices& services, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  KeyGroup = new CustomKeyGroup({"ComboBox1", "Edit7", "Edit8", "BitBtn4", "BitBtn5", "BitBtn8"}, keys,
                                services, this);
  KeyGroup->Expose(ComboBox1, Edit7, Edit8, BitBtn4, BitBtn5, BitBtn8);
  layout->addWidget(KeyGroup);

  auto* row = new QHBoxLayout;
  ComboBox5 = new QComboBox(this);
  ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
  ComboBox5->addItem(QStringLiteral("<未选择开发语言>"));
  BitBtn3 = new QPushButton(QStringLiteral("生成函数…"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn3->setEnabled(false);
  row->addWidget(ComboBox5);
  row->addStretch();
  row->addWidget(BitBtn3);
  layout->addLayout(row);

  auto* split = new QVBoxLayout;
  split->setSpacing(0);
  Memo3 = new QPlainTextEdit(this);
  Memo3->setObjectName(QStringLiteral("Memo3"));
  Memo3->setFixedHeight(192);
  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(3);
  Panel2->setCursor(Qt::SplitVCursor);
  Panel2->installEventFilter(this);
  Memo4 = new QPlainTextEdit(this);
  Memo4->setObjectName(QStringLiteral("Memo4"));
  split->addWidget(Memo3);
  split->addWidget(Panel2);
  split->addWidget(Memo4, 1);
  layout->addLayout(split, 1);
}

bool CodeGeneratorPage::IsGeneratorReady() const {
  // The generator's own choices (function, project) come with its controls; until then it
  // is never ready.
  return false;
}

bool CodeGeneratorPage::Memo3DragOver(QObject* source, int y) {
  if (source != Panel2 || y <= 30) return false;
  Memo3->setFixedHeight(y);
  return true;
}

bool CodeGeneratorPage::Memo4DragOver(QObject* source, int y) {
  if (source != Panel2 || Memo4->height() <= 30) return false;
  Memo3->setFixedHeight(Memo3->height() + y);
  return true;
}

bool CodeGeneratorPage::Panel2DragOver(QObject* source) { return source == Panel2; }

void CodeGeneratorPage::DragSplitter(const QPoint& global) {
  const QPoint in_memo3 = Memo3->mapFromGlobal(global);
  const QPoint in_memo4 = Memo4->mapFromGlobal(global);
  if (Memo3->rect().contains(in_memo3))
    Memo3DragOver(Panel2, in_memo3.y());
  else if (Memo4->rect().contains(in_memo4))
    Memo4DragOver(Panel2, in_memo4.y());
  else
    Panel2DragOver(Panel2);
}

bool CodeGeneratorPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel2) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: splitter_dragging_ = true; return true;
      case QEvent::MouseMove:
        if (splitter_dragging_) DragSplitter(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      case QEvent::MouseButtonRelease: splitter_dragging_ = false; return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace keytool
