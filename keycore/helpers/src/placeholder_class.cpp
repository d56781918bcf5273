// An exported class without data that programs built against the library may still name.
#include "qorv_ex_common.h"

CQorv_Ex::CQorv_Ex() = default;
CQorv_Ex& CQorv_Ex::operator=(const CQorv_Ex&) { return *this; }
