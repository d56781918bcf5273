// IDispatch: late-bound calls by member name and dispatch identifier.
#pragma once
#include "com/unknown.h"
#include "com/variant.h"

namespace com {

// Type information is not offered: GetTypeInfoCount reports 0.
class ITypeInfo : public IUnknown {
 protected:
  // Protected and not virtual: an object is given up through Release, and delete on an interface
  // pointer does not compile.
  ~ITypeInfo() = default;
};

constexpr DISPID DISPID_UNKNOWN = -1;
// Names the argument that carries the new value in a property put.
constexpr DISPID DISPID_PROPERTYPUT = -3;

// The flags are single bits because a caller may combine them, as in 0x1 | 0x2 = 0x3 for a method
// or property get.
constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

class IDispatch : public IUnknown {
 public:
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                DISPID* dispids) = 0;
  virtual HRESULT Invoke(DISPID dispid, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* excepinfo, UINT* arg_err) = 0;

 protected:
  ~IDispatch() = default;
};

constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

}  // namespace com
