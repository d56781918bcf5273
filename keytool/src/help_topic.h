// The help topic of a control: the page of the help that F1 opens while it has the focus.
#pragma once
#include <QString>

class QWidget;

namespace keytool {

// Gives the widget and everything in it the topic (a page of the help folder; empty: its index).
void SetHelpTopic(QWidget* widget, const char* topic);
QString HelpTopicOf(const QWidget* widget);

}  // namespace keytool
