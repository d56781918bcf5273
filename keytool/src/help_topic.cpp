/*
 * Keeps the help topic as a dynamic property on the widgets themselves.
 */
#include "help_topic.h"

#include <QVariant>
#include <QWidget>

namespace keytool {
namespace {

constexpr const char* kHelpTopic = "helpKeyword";

}  // namespace

void SetHelpTopic(QWidget* widget, const char* topic) {
  widget->setProperty(kHelpTopic, QString::fromUtf8(topic));
  // The search is recursive but sees just the children that exist now: call this after building
  // them.
  for (QWidget* child : widget->findChildren<QWidget*>()) child->setProperty(kHelpTopic, QString::fromUtf8(topic));
}

QString HelpTopicOf(const QWidget* widget) { return widget->property(kHelpTopic).toString(); }

}  // namespace keytool
