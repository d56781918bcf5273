// The registry entries of the type library and of both classes, under HKEY_CLASSES_ROOT.
#pragma once
#include <string>

#include "com/types.h"

namespace belmar_2 {

// Writes every entry, the classes' InprocServer32 and bitmaps naming `module_path`.
// SELFREG_E_TYPELIB or SELFREG_E_CLASS when the store refuses an entry.
com::HRESULT register_server(const std::string& module_path);
// Removes the type library's entries, the class keys and the ProgID keys; the CLSID key
// itself stays. Entries that are already gone are not an error.
com::HRESULT unregister_server();

}  // namespace belmar_2
