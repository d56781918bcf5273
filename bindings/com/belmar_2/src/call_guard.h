// Members are called across the library boundary: no exception may leave them.
#pragma once
#include <new>

#include "com/types.h"

namespace belmar_2 {

template <class Body>
com::HRESULT guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return com::E_OUTOFMEMORY;
  } catch (...) {
    return com::E_UNEXPECTED;
  }
}

}  // namespace belmar_2
