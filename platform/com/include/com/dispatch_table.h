// IDispatch from a table of members: names, dispatch identifiers, parameter names and types
// and a small adapter per member that calls it through the object's own interface.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include "com/dispatch.h"

namespace com {

enum class MemberKind : std::uint8_t { Method, PropertyGet };
enum class ParamType : std::uint8_t { I2, I4, Int, Bstr, I2Ref };  // I2Ref: [in] short*
enum class ResultType : std::uint8_t { I2, I4, Bstr };             // the [out, retval] value

// One argument converted to its parameter's type. The BSTR is borrowed for the call.
struct Argument {
  SHORT i2 = 0;
  LONG i4 = 0;
  INT int_value = 0;
  BSTR bstr = nullptr;
  SHORT* i2_ref = nullptr;
};

// The [out, retval] value of one call; a BSTR in it belongs to the caller of Invoke.
struct ReturnValue {
  SHORT i2 = 0;
  LONG i4 = 0;
  BSTR bstr = nullptr;
};

// A parameter's dispatch identifier is its position, 0 for the first.
struct Parameter {
  std::u16string_view name;
  ParamType type;
};

struct DispatchMember {
  std::u16string_view name;
  DISPID dispid;
  MemberKind kind;
  std::span<const Parameter> params;  // in declaration order, without the retval
  ResultType result;
  HRESULT (*call)(IDispatch* object, std::span<const Argument> args, ReturnValue& result);
};

class DispatchTable {
 public:
  static constexpr std::size_t kMaxParams = 8;

  constexpr explicit DispatchTable(std::span<const DispatchMember> members) : members_(members) {}

  // names[0] is a member, the further names are parameters of that member; names compare
  // without case (ASCII letters). A name that is not known gets DISPID_UNKNOWN and makes
  // the result DISP_E_UNKNOWNNAME; the other names still get their identifiers.
  HRESULT get_ids_of_names(REFIID riid, LPOLESTR* names, UINT count, DISPID* dispids) const;

  // Every parameter takes one argument, positional (last one first, as COM passes them) or
  // named (in any order, before the positional ones), converted to the parameter's type as
  // automation converts variants. The index in rgvarg of an argument that fails goes to
  // arg_err.
  HRESULT invoke(IDispatch* object, DISPID dispid, REFIID riid, WORD flags, DISPPARAMS* params,
                 VARIANT* result, UINT* arg_err) const;

  const DispatchMember* find(DISPID dispid) const;
  const DispatchMember* find(std::u16string_view name) const;
  // The parameter's identifier, or DISPID_UNKNOWN.
  static DISPID find_parameter(const DispatchMember& member, std::u16string_view name);

 private:
  HRESULT invoke_member(IDispatch* object, DISPID dispid, REFIID riid, WORD flags,
                        DISPPARAMS* params, VARIANT* result, UINT* arg_err) const;

  std::span<const DispatchMember> members_;
};

// Implements the IDispatch part of a dual interface from a table.
template <class Interface>
class DispatchImpl : public Interface {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* dispids) override {
    return table_.get_ids_of_names(riid, names, count, dispids);
  }
  HRESULT Invoke(DISPID dispid, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT* arg_err) override {
    return table_.invoke(this, dispid, riid, flags, params, result, arg_err);
  }

 protected:
  explicit DispatchImpl(const DispatchTable& table) : table_(table) {}
  ~DispatchImpl() = default;

 private:
  const DispatchTable& table_;
};

}  // namespace com
