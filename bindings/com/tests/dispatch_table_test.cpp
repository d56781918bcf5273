/*
 * Checks the table-driven IDispatch implementation with a small object whose members cover short,
 * long, int, text and short-pointer parameters. A call goes from Invoke through the table row with
 * the given id, which names the parameter types, to a lambda that calls the C++ method with the
 * converted arguments. The tests look at name lookup, argument order, conversions, result
 * ownership and the error codes of refused calls. The fixture holds the object by value, so its
 * reference count plays no part.
 */
#include "com/dispatch_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace com;

class IToy : public IDispatch {
 public:
  virtual HRESULT Mix(SHORT a, LONG b, INT c, SHORT* result) = 0;
  virtual HRESULT Join(BSTR a, BSTR b, BSTR* result) = 0;
  virtual HRESULT get_Value(LONG* value) = 0;
  virtual HRESULT Twice(SHORT* in, SHORT* result) = 0;

 protected:
  // Protected, so that nobody can delete an object through the interface pointer.
  ~IToy() = default;
};

using Args = std::span<const Argument>;
// Valid only because kTable is used by Toy alone, so the object behind the IDispatch pointer is an
// IToy.
IToy* toy(IDispatch* o) { return static_cast<IToy*>(o); }

constexpr ParamType kMix[] = {ParamType::I2, ParamType::I4, ParamType::Int};
constexpr ParamType kJoin[] = {ParamType::Bstr, ParamType::Bstr};
constexpr ParamType kTwice[] = {ParamType::I2Ref};
// A row gives the name, id, kind, parameter types, result type and the call itself. The lambda
// must read the Argument field that fits the parameter type at the same position, and write the
// ReturnValue field that fits the result type; the compiler does not check this.
constexpr DispatchMember kMembers[] = {
    {u"Mix", 1, MemberKind::Method, kMix, ResultType::I2,
     [](IDispatch* o, Args a, ReturnValue& r) {
       return toy(o)->Mix(a[0].i2, a[1].i4, a[2].int_value, &r.i2);
     }},
    {u"Join", 2, MemberKind::Method, kJoin, ResultType::Bstr,
     [](IDispatch* o, Args a, ReturnValue& r) {
       return toy(o)->Join(a[0].bstr, a[1].bstr, &r.bstr);
     }},
    {u"Value", 3, MemberKind::PropertyGet, {}, ResultType::I4,
     [](IDispatch* o, Args, ReturnValue& r) { return toy(o)->get_Value(&r.i4); }},
    {u"Twice", 4, MemberKind::Method, kTwice, ResultType::I2,
     [](IDispatch* o, Args a, ReturnValue& r) { return toy(o)->Twice(a[0].i2_ref, &r.i2); }},
};
constexpr DispatchTable kTable(kMembers);

class Toy final : public DispatchImpl<IToy> {
 public:
  Toy() : DispatchImpl<IToy>(kTable) {}
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // Fixed counts: the object is a member of the fixture and must not delete itself.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  // The weights 100, 10 and 1 make each argument's position visible in the result: 1, 2, 3 gives
  // 123.
  HRESULT Mix(SHORT a, LONG b, INT c, SHORT* result) override {
    *result = static_cast<SHORT>(a * 100 + b * 10 + c);
    return S_OK;
  }
  // A null BSTR counts as empty text, as is usual for BSTRs. The result is a new string that the
  // receiver has to free.
  HRESULT Join(BSTR a, BSTR b, BSTR* result) override {
    std::u16string joined(a ? a : u"");
    joined += b ? b : u"";
    *result = SysAllocStringLen(joined.data(), static_cast<UINT>(joined.size()));
    return S_OK;
  }
  // 70000 does not fit in a SHORT, so a result cut to 16 bits would be noticed.
  HRESULT get_Value(LONG* value) override {
    if (fail_value) return E_FAIL;
    *value = 70000;
    return S_OK;
  }
  HRESULT Twice(SHORT* in, SHORT* result) override {
    // Keeps the address, so a test can tell the caller's own variable from a temporary.
    seen_pointer = in;
    *result = static_cast<SHORT>(*in * 2);
    return S_OK;
  }

  bool fail_value = false;
  SHORT* seen_pointer = nullptr;
};

VARIANT i2(SHORT v) { VARIANT x; VariantInit(&x); x.vt = VT_I2; x.iVal = v; return x; }
VARIANT i4(LONG v) { VARIANT x; VariantInit(&x); x.vt = VT_I4; x.lVal = v; return x; }
VARIANT integer(INT v) { VARIANT x; VariantInit(&x); x.vt = VT_INT; x.intVal = v; return x; }
VARIANT text(BSTR b) { VARIANT x; VariantInit(&x); x.vt = VT_BSTR; x.bstrVal = b; return x; }
VARIANT empty() { VARIANT x; VariantInit(&x); return x; }

class DispatchTableTest : public testing::Test {
 protected:
  // Calls a method with its arguments in declaration order.
  HRESULT call(DISPID id, std::vector<VARIANT> args, VARIANT* result, UINT* arg_err = nullptr,
               WORD flags = DISPATCH_METHOD) {
    // Invoke takes positional arguments last first, so the declaration order used by the tests is
    // turned round here.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return toy.Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, arg_err);
  }

  Toy toy;
};

TEST_F(DispatchTableTest, NamesCompareWithoutCase) {
  for (const char16_t* name : {u"Mix", u"MIX", u"mix", u"mIx"}) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    EXPECT_EQ(toy.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 1);
  }
}

TEST_F(DispatchTableTest, UnknownNamesAndParameterNames) {
  LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Mixer")};
  DISPID id = 0;
  EXPECT_EQ(toy.GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);

  // Value takes no parameters, so "a" cannot be resolved. The call fails as a whole, yet the
  // member's own id is still filled in and only the unknown name gets DISPID_UNKNOWN.
  LPOLESTR with_parameter[] = {const_cast<LPOLESTR>(u"value"), const_cast<LPOLESTR>(u"a")};
  DISPID ids[2] = {0, 0};
  EXPECT_EQ(toy.GetIDsOfNames(IID_NULL, with_parameter, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);

  // The interface id is reserved and must be IID_NULL.
  EXPECT_EQ(toy.GetIDsOfNames(IID_IDispatch, unknown, 1, 0, &id), DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(toy.GetIDsOfNames(IID_NULL, nullptr, 1, 0, &id), E_POINTER);
}

TEST_F(DispatchTableTest, ArgumentsArriveLastFirst) {
  VARIANT result;
  ASSERT_EQ(call(1, {i2(1), i4(2), integer(3)}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I2);
  EXPECT_EQ(result.iVal, 123);
}

// One conversion case: the VARIANT passed as Mix's first argument, the expected HRESULT and the
// expected short, which counts only when the call succeeds.
struct Coercion {
  const char* label;
  VARIANT first;
  HRESULT hr;
  SHORT value;
};

TEST_F(DispatchTableTest, CoercesTheFirstArgumentToShort) {
  UniqueBstr number(u" -7 ");
  UniqueBstr plus(u"+8");
  UniqueBstr words(u"7a");
  UniqueBstr huge(u"99999");
  UniqueBstr sign_twice(u"+-1");
  SHORT by_ref_value = 4;
  VARIANT by_ref = empty();
  by_ref.vt = VT_I2 | VT_BYREF;
  by_ref.piVal = &by_ref_value;
  // A VARIANT that refers to another VARIANT; the conversion has to follow the reference and then
  // convert the inner long.
  VARIANT inner = i4(6);
  VARIANT by_variant = empty();
  by_variant.vt = VT_VARIANT | VT_BYREF;
  by_variant.pvarVal = &inner;
  VARIANT null = empty();
  null.vt = VT_NULL;
  VARIANT error = empty();
  error.vt = VT_ERROR;
  VARIANT null_ref = empty();
  null_ref.vt = VT_I4 | VT_BYREF;

  // A SHORT ends at 32767, so 40000 overflows, and so does the text "99999", which is a number but
  // too large. Text that is not wholly a number is a type mismatch instead. VT_EMPTY converts to
  // 0, but VT_NULL does not.
  const Coercion cases[] = {
      {"I4", i4(5), S_OK, 5},
      {"INT", integer(-2), S_OK, -2},
      {"I4 too big", i4(40000), DISP_E_OVERFLOW, 0},
      {"text", text(number.get()), S_OK, -7},
      {"text with plus", text(plus.get()), S_OK, 8},
      {"not a number", text(words.get()), DISP_E_TYPEMISMATCH, 0},
      {"text too big", text(huge.get()), DISP_E_OVERFLOW, 0},
      {"two signs", text(sign_twice.get()), DISP_E_TYPEMISMATCH, 0},
      {"empty", empty(), S_OK, 0},
      {"null", null, DISP_E_TYPEMISMATCH, 0},
      {"error", error, DISP_E_TYPEMISMATCH, 0},
      {"by reference", by_ref, S_OK, 4},
      {"variant by reference", by_variant, S_OK, 6},
      {"null reference", null_ref, DISP_E_TYPEMISMATCH, 0},
  };
  for (const Coercion& c : cases) {
    VARIANT result = empty();
    // Starts at a value no case expects, so the check below shows that Invoke wrote the index.
    UINT arg_err = 99;
    EXPECT_EQ(call(1, {c.first, i4(0), integer(0)}, &result, &arg_err), c.hr) << c.label;
    if (c.hr == S_OK) {
      // The other two arguments are 0, so Mix returns the first one times 100: -7 gives -700.
      EXPECT_EQ(result.iVal, c.value * 100) << c.label;
    } else {
      EXPECT_EQ(arg_err, 2u) << c.label;  // the first argument is the last in rgvarg
      EXPECT_EQ(result.vt, VT_EMPTY) << c.label;
    }
  }
}

TEST_F(DispatchTableTest, TextParametersTakeTextsNumbersAndEmpty) {
  UniqueBstr b(u"b");
  VARIANT result;
  // The long is converted to text before Join sees it, hence "-15" followed by "b".
  ASSERT_EQ(call(2, {i4(-15), text(b.get())}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(std::u16string_view(result.bstrVal), u"-15b");
  // The result owns its BSTR and must be cleared before the next call, which may overwrite it
  // without freeing.
  VariantClear(&result);

  // An empty VARIANT and a null BSTR both arrive as empty text, so the joined string has length 0.
  ASSERT_EQ(call(2, {empty(), text(nullptr)}, &result), S_OK);
  EXPECT_EQ(SysStringLen(result.bstrVal), 0u);
  VariantClear(&result);
  EXPECT_EQ(result.vt, VT_EMPTY);
}

// Join still creates a BSTR although there is no VARIANT to hold it, so Invoke has to free it. The
// assertion sees only the return code; a leak would show in a leak checker.
TEST_F(DispatchTableTest, ResultIsFreedWhenTheCallerWantsNone) {
  UniqueBstr a(u"a");
  EXPECT_EQ(call(2, {text(a.get()), text(a.get())}, nullptr), S_OK);  // no leak
}

TEST_F(DispatchTableTest, PropertyGetNeedsTheGetFlag) {
  VARIANT result;
  EXPECT_EQ(call(3, {}, &result, nullptr, DISPATCH_PROPERTYGET), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 70000);
  // Both flags together are accepted, since some languages cannot tell a property read from a call
  // without arguments.
  EXPECT_EQ(call(3, {}, &result, nullptr, DISPATCH_METHOD | DISPATCH_PROPERTYGET), S_OK);
  EXPECT_EQ(call(3, {}, &result, nullptr, DISPATCH_METHOD), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(call(3, {i4(1)}, &result, nullptr, DISPATCH_PROPERTYPUT), DISP_E_MEMBERNOTFOUND);
  // The reverse also holds: a method cannot be reached with the get flag alone.
  EXPECT_EQ(call(1, {i2(1), i4(2), integer(3)}, &result, nullptr, DISPATCH_PROPERTYGET),
            DISP_E_MEMBERNOTFOUND);
}

TEST_F(DispatchTableTest, RefusesBadCalls) {
  VARIANT result;
  EXPECT_EQ(call(9, {}, &result), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(call(1, {i2(1), i4(2)}, &result), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(toy.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr),
            E_INVALIDARG);
  // Already in Invoke's order, last argument first, because these calls bypass the fixture's
  // helper.
  VARIANT args[3] = {integer(3), i4(2), i2(1)};
  DISPID named[1] = {0};
  // Three arguments of which one is named; the table's Invoke refuses named arguments.
  DISPPARAMS with_names{args, named, 3, 1};
  EXPECT_EQ(toy.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &with_names, &result, nullptr, nullptr),
            DISP_E_NONAMEDARGS);
  DISPPARAMS params{args, nullptr, 3, 0};
  EXPECT_EQ(toy.Invoke(1, IID_IUnknown, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTableTest, MemberFailurePassesThrough) {
  toy.fail_value = true;
  // Set to empty first, so the check after the failed call reads a defined value.
  VARIANT result = empty();
  EXPECT_EQ(call(3, {}, &result, nullptr, DISPATCH_PROPERTYGET), E_FAIL);
  EXPECT_EQ(result.vt, VT_EMPTY);
}

TEST_F(DispatchTableTest, ShortPointerParameterGetsTheCallersVariable) {
  SHORT value = 21;
  VARIANT by_ref = empty();
  by_ref.vt = VT_I2 | VT_BYREF;
  by_ref.piVal = &value;
  VARIANT result;
  ASSERT_EQ(call(4, {by_ref}, &result), S_OK);
  EXPECT_EQ(toy.seen_pointer, &value);
  EXPECT_EQ(result.iVal, 42);

  // A long cannot be pointed to as a SHORT, so its converted value needs storage for the length of
  // the call.
  ASSERT_EQ(call(4, {i4(5)}, &result), S_OK);  // a value is passed through a temporary
  EXPECT_EQ(result.iVal, 10);
}

TEST_F(DispatchTableTest, NoTypeInformation) {
  UINT count = 7;
  EXPECT_EQ(toy.GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  // Any non-null pointer will do; it is never followed, and it lets the last check show that
  // GetTypeInfo cleared it.
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&count);
  EXPECT_EQ(toy.GetTypeInfo(0, 0, &info), E_NOTIMPL);
  EXPECT_EQ(info, nullptr);
}

}  // namespace
