// The Qt platforms on which the dialog can come up here. Qt ends the whole process when none
// of the platforms it tries can start (a DISPLAY left over from an ssh session, a Wayland
// socket that is gone), so the plugin asks before it makes its QApplication.
#pragma once
#include <string>

namespace connect_dialog {

// The platforms of QT_QPA_PLATFORM, or else those of the display variables (Wayland first in
// a Wayland session), keeping each whose plugin is installed and whose display server
// answers in the probe's time; joined by ';' as Qt's -platform option takes them. Empty when there is none.
std::string usable_qt_platforms();

}  // namespace connect_dialog
