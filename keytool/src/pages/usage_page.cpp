/*
 * Shows fixed instructions in a text box that fills the page. The constructor does all the work,
 * and the page keeps no state.
 */
#include "pages/usage_page.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "help_topic.h"

namespace keytool {

UsagePage::UsagePage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("usagePage"));
  auto* layout = new QVBoxLayout(this);
  auto* usage = new QPlainTextEdit(this);
  usage->setObjectName(QStringLiteral("usageText"));
  // The user can still select and copy the text, but not change it.
  usage->setReadOnly(true);
  // Set as plain text, so blank lines separate the steps and no markup is interpreted.
  usage->setPlainText(
      QStringLiteral("使用步骤：\n\n"
                     "一、选择或添加一个自定义密匙，并选择开发语言。\n\n"
                     "二、新建或打开一个工程文件（.zpr）。编译后生成的同名加密文件（.Exp）必须放在发布程序的"
                     "可执行文件的同一目录下；工程文件中保存的是明文运算表达式，相当于加密工程的源代码，"
                     "千万不要随程序一起发布。\n\n"
                     "三、选择要生成的函数，最好生成整个加密单元模块。"));
  layout->addWidget(usage);
  SetHelpTopic(this, "");
}

}  // namespace keytool
