// The root interface. Interfaces are abstract classes without data and without a
// virtual destructor, so that the vtable holds exactly their methods in declaration order.
#pragma once
#include "com/guid.h"

namespace com {

class IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

}  // namespace com
