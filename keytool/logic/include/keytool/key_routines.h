// keytool's routines over the keys that several pages share.
#pragma once

namespace keytool {

class ControlFactory;
class UserPrompt;

// True when a master key answers with version 17; otherwise shows error -10192.
bool RequireMasterKey(ControlFactory& controls, UserPrompt& prompt);

}  // namespace keytool
