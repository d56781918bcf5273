// An exported class without data that programs built against the library may still name.
#include "platform/export.h"

class QORV_EXPORT_CLASS CQorv_Ex {
 public:
  CQorv_Ex();
  CQorv_Ex& operator=(const CQorv_Ex&);
};

CQorv_Ex::CQorv_Ex() = default;
CQorv_Ex& CQorv_Ex::operator=(const CQorv_Ex&) { return *this; }
