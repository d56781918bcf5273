// A class, a function and a variable without a use, exported as programs built against the
// library may still name them.
#include "platform/export.h"

class QORV_EXPORT_CLASS CJbelmarex {
 public:
  CJbelmarex();
  CJbelmarex& operator=(const CJbelmarex&);
};

CJbelmarex::CJbelmarex() = default;
CJbelmarex& CJbelmarex::operator=(const CJbelmarex&) { return *this; }

QORV_EXPORT int fnJbelmarex() { return 42; }

extern "C" {
__attribute__((visibility("default"))) int nJbelmarex = 0;
}
