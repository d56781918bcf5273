// Scalar types and result codes of the COM binary interface, with the widths that COM
// gives them (LONG is 32 bits here too).
#pragma once
#include <cstdint>

namespace com {

using CHAR = char;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = std::int32_t;
using UINT = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using BOOL = std::int32_t;
using HRESULT = std::int32_t;
using SCODE = std::int32_t;
using LCID = DWORD;
using DISPID = LONG;

// BOOL is a 32-bit integer, so a struct or signature that uses it is laid out differently from one
// with C++ bool. Automation booleans are another type: VARIANT_TRUE is -1, so it does not equal
// TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// The sign bit alone decides, so S_FALSE (1) counts as success. A caller that must tell it from
// S_OK has to compare the code itself.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The failure codes have the top bit set and do not fit a positive HRESULT. The cast wraps
// 0x80004001 to -2147467263, and FAILED depends on that negative sign.
constexpr HRESULT make_hresult(std::uint32_t code) { return static_cast<HRESULT>(code); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = make_hresult(0x80004001);
constexpr HRESULT E_NOINTERFACE = make_hresult(0x80004002);
constexpr HRESULT E_POINTER = make_hresult(0x80004003);
constexpr HRESULT E_FAIL = make_hresult(0x80004005);
constexpr HRESULT E_UNEXPECTED = make_hresult(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = make_hresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = make_hresult(0x80070057);

constexpr HRESULT CLASS_E_NOAGGREGATION = make_hresult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = make_hresult(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = make_hresult(0x80040154);
constexpr HRESULT SELFREG_E_TYPELIB = make_hresult(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = make_hresult(0x80040201);
constexpr HRESULT CO_E_DLLNOTFOUND = make_hresult(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = make_hresult(0x800401F9);

// Results of dispatch calls: unknown members and names, bad argument counts, and arguments that
// cannot be converted. Callers in other libraries compare these numbers, so the values must not
// change.
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = make_hresult(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = make_hresult(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = make_hresult(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = make_hresult(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = make_hresult(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = make_hresult(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = make_hresult(0x80020008);
constexpr HRESULT DISP_E_OVERFLOW = make_hresult(0x8002000A);
constexpr HRESULT DISP_E_BADPARAMCOUNT = make_hresult(0x8002000E);

}  // namespace com
