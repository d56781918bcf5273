/*
 * Tests how a table of members turns late-bound Invoke calls into typed C++ calls. A toy interface
 * is described by a constexpr table, and DispatchImpl uses it to look up names, coerce the VARIANT
 * arguments to the declared parameter types, run the member's lambda and pack its result. The
 * fixture's helper reverses arguments into the order Invoke expects, while tests of named
 * arguments build DISPPARAMS themselves. Most conversions are observed through members that simply
 * echo, join or combine what they receive.
 */
#include "com/dispatch_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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
  virtual HRESULT Same(LONG value, LONG* result) = 0;

 protected:
  // Protected and not virtual, so nobody can delete an object through an IToy pointer.
  ~IToy() = default;
};

using Args = std::span<const Argument>;
// The downcast is valid only because the table that uses it is given to Toy objects alone.
IToy* toy(IDispatch* o) { return static_cast<IToy*>(o); }

// The order matches the C++ signature: the index of an entry is its slot in the argument span and
// also the DISPID of the parameter when it is named.
constexpr Parameter kMix[] = {{u"a", ParamType::I2}, {u"b", ParamType::I4}, {u"c", ParamType::Int}};
constexpr Parameter kJoin[] = {{u"a", ParamType::Bstr}, {u"b", ParamType::Bstr}};
constexpr Parameter kTwice[] = {{u"in", ParamType::I2Ref}};
constexpr Parameter kSame[] = {{u"value", ParamType::I4}};
// Each lambda must read the Argument field that fits the declared ParamType and write the
// ReturnValue field that fits the ResultType. The compiler does not check that the table and the
// lambdas agree.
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
    {u"Same", 5, MemberKind::Method, kSame, ResultType::I4,
     [](IDispatch* o, Args a, ReturnValue& r) { return toy(o)->Same(a[0].i4, &r.i4); }},
};
constexpr DispatchTable kTable(kMembers);

// The object lives inside the fixture, so its reference counts are constant and Release never
// deletes it.
class Toy final : public DispatchImpl<IToy> {
 public:
  Toy() : DispatchImpl<IToy>(kTable) {}
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  // Each argument lands in its own decimal place, so 1, 2, 3 gives 123 and any swap of arguments
  // changes the result.
  HRESULT Mix(SHORT a, LONG b, INT c, SHORT* result) override {
    *result = static_cast<SHORT>(a * 100 + b * 10 + c);
    return S_OK;
  }
  HRESULT Join(BSTR a, BSTR b, BSTR* result) override {
    // A null BSTR is a valid empty string and has to be replaced before it reaches the u16string
    // constructor.
    std::u16string joined(a ? a : u"");
    joined += b ? b : u"";
    *result = SysAllocStringLen(joined.data(), static_cast<UINT>(joined.size()));
    return S_OK;
  }
  HRESULT get_Value(LONG* value) override {
    // Fails before writing the value, so the caller can check that no result is made up. The value
    // on success, 70000, does not fit a SHORT and so shows that all of the LONG is carried.
    if (fail_value) return E_FAIL;
    *value = 70000;
    return S_OK;
  }
  HRESULT Twice(SHORT* in, SHORT* result) override {
    // Keeps the address itself, so a test can tell the caller's variable from a temporary.
    seen_pointer = in;
    *result = static_cast<SHORT>(*in * 2);
    return S_OK;
  }
  HRESULT Same(LONG value, LONG* result) override {
    *result = value;
    return S_OK;
  }

  bool fail_value = false;
  SHORT* seen_pointer = nullptr;
};

VARIANT i2(SHORT v) { VARIANT x; VariantInit(&x); x.vt = VT_I2; x.iVal = v; return x; }
VARIANT i4(LONG v) { VARIANT x; VariantInit(&x); x.vt = VT_I4; x.lVal = v; return x; }
VARIANT integer(INT v) { VARIANT x; VariantInit(&x); x.vt = VT_INT; x.intVal = v; return x; }
// Only borrows the string: the BSTR must outlive the VARIANT, and the VARIANT must not be cleared.
VARIANT text(BSTR b) { VARIANT x; VariantInit(&x); x.vt = VT_BSTR; x.bstrVal = b; return x; }
VARIANT empty() { VARIANT x; VariantInit(&x); return x; }

// A variant of type vt whose value `set` writes.
template <class Set>
VARIANT make(VARTYPE vt, Set set) {
  VARIANT x = empty();
  // The tag is set before the value is written, which suits members that lie apart from vt; a
  // DECIMAL overlaps it and needs the opposite order.
  x.vt = vt;
  set(x);
  return x;
}
VARIANT r8(double v) { return make(VT_R8, [v](VARIANT& x) { x.dblVal = v; }); }
VARIANT r4(float v) { return make(VT_R4, [v](VARIANT& x) { x.fltVal = v; }); }
VARIANT boolean(VARIANT_BOOL v) { return make(VT_BOOL, [v](VARIANT& x) { x.boolVal = v; }); }
// CY is an integer count of ten-thousandths, so 15000 stands for 1.5.
VARIANT currency(LONGLONG ten_thousandths) {
  return make(VT_CY, [ten_thousandths](VARIANT& x) { x.cyVal.int64 = ten_thousandths; });
}
// The value is the 96-bit integer made of high and low, divided by ten to the power of scale: low
// 12345 with scale 2 is 123.45. The sign is a separate byte, DECIMAL_NEG for negative.
DECIMAL decimal_value(ULONGLONG low, BYTE scale, BYTE sign = 0, ULONG high = 0) {
  DECIMAL d{};
  d.Lo64 = low;
  d.Hi32 = high;
  d.scale = scale;
  d.sign = sign;
  return d;
}
VARIANT decimal(ULONGLONG low, BYTE scale, BYTE sign = 0, ULONG high = 0) {
  VARIANT x = empty();
  x.decVal = decimal_value(low, scale, sign, high);
  x.vt = VT_DECIMAL;  // after the decimal, which shares its first bytes
  return x;
}

class DispatchTableTest : public testing::Test {
 protected:
  // Calls a method with its arguments in declaration order.
  HRESULT call(DISPID id, std::vector<VARIANT> args, VARIANT* result, UINT* arg_err = nullptr,
               WORD flags = DISPATCH_METHOD) {
    // rgvarg holds the last argument first, so the list is turned round here and tests can write
    // calls as they read in source.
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
  // "Mix" is a prefix of this name, so a lookup that compared only the member's length would
  // wrongly find it.
  LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Mixer")};
  DISPID id = 0;
  EXPECT_EQ(toy.GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);

  // "a" belongs to Mix and not to Value. The member's own id is still filled in although the call
  // as a whole fails.
  LPOLESTR with_parameter[] = {const_cast<LPOLESTR>(u"value"), const_cast<LPOLESTR>(u"a")};
  DISPID ids[2] = {0, 0};
  EXPECT_EQ(toy.GetIDsOfNames(IID_NULL, with_parameter, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);

  // The interface argument is reserved and has to be IID_NULL.
  EXPECT_EQ(toy.GetIDsOfNames(IID_IDispatch, unknown, 1, 0, &id), DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(toy.GetIDsOfNames(IID_NULL, nullptr, 1, 0, &id), E_POINTER);
}

TEST_F(DispatchTableTest, ArgumentsArriveLastFirst) {
  VARIANT result;
  ASSERT_EQ(call(1, {i2(1), i4(2), integer(3)}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I2);
  EXPECT_EQ(result.iVal, 123);
}

// One conversion to the SHORT parameter of Mix: the expected status and, on success, the number
// Mix should receive.
struct Coercion {
  const char* label;
  VARIANT first;
  HRESULT hr;
  SHORT value;
};

TEST_F(DispatchTableTest, CoercesTheFirstArgumentToShort) {
  // These own the texts that the VARIANTs in the cases merely point to, so they must live until
  // the loop ends.
  UniqueBstr number(u" -7 ");
  UniqueBstr plus(u"+8");
  UniqueBstr words(u"7a");
  UniqueBstr huge(u"99999");
  UniqueBstr sign_twice(u"+-1");
  SHORT by_ref_value = 4;
  VARIANT by_ref = empty();
  by_ref.vt = VT_I2 | VT_BYREF;
  by_ref.piVal = &by_ref_value;
  // A VARIANT that refers to another VARIANT: the inner one's type and value are what gets
  // converted.
  VARIANT inner = i4(6);
  VARIANT by_variant = empty();
  by_variant.vt = VT_VARIANT | VT_BYREF;
  by_variant.pvarVal = &inner;
  VARIANT null = empty();
  null.vt = VT_NULL;
  VARIANT error = empty();
  error.vt = VT_ERROR;
  // VariantInit left the pointer null, so this has to be refused before it is followed.
  VARIANT null_ref = empty();
  null_ref.vt = VT_I4 | VT_BYREF;

  // SHORT ends at 32767, so 40000 and "99999" overflow, while text that is no number is a type
  // mismatch. VT_EMPTY counts as 0, but VT_NULL does not.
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
    // Starts empty with a known tag, so the check after a failure shows that the result was not
    // touched.
    VARIANT result = empty();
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

// As Coercion, but the target is the LONG parameter of Same, which returns it unchanged.
struct NumberCase {
  const char* label;
  VARIANT argument;
  HRESULT hr;
  LONG value;
};

// Every scalar type to a long, by value and by reference, rounded to the nearest and ties
// to the even one, refused out of range.
TEST_F(DispatchTableTest, CoercesNumbersOfEveryTypeToLong) {
  double by_ref_double = -7.5;
  VARIANT_BOOL by_ref_bool = VARIANT_TRUE;
  // 2.5 in ten-thousandths; the tie goes to the even 2.
  CY by_ref_currency{25000};
  DECIMAL by_ref_decimal = decimal_value(12345, 2, DECIMAL_NEG);
  // byref shares its storage with the typed pointers, so one assignment serves every type. The
  // variable pointed to must outlive the call.
  const auto by_ref = [](VARTYPE vt, void* p) {
    return make(vt | VT_BYREF, [p](VARIANT& x) { x.byref = p; });
  };
  // The range is checked after rounding: 2147483647.5 ties up to 2147483648 and overflows, while
  // -2147483648.5 ties to -2147483648 and still fits. Currency -125000 is -12.5 and gives -12;
  // 135001 is 13.5001 and gives 14. A DECIMAL with only its high part set to 1 is 2^64: with scale
  // 28 that is far below one half and gives 0, with scale 0 it overflows.
  const NumberCase cases[] = {
      {"R8", r8(41.0), S_OK, 41},
      {"R8 half to even below", r8(2.5), S_OK, 2},
      {"R8 half to even above", r8(3.5), S_OK, 4},
      {"R8 negative half", r8(-2.5), S_OK, -2},
      {"R8 above half", r8(2.5000001), S_OK, 3},
      {"R8 below half", r8(-0.4999), S_OK, 0},
      {"R8 largest", r8(2147483647.4), S_OK, 2147483647},
      {"R8 rounds out of range", r8(2147483647.5), DISP_E_OVERFLOW, 0},
      {"R8 smallest", r8(-2147483648.5), S_OK, -2147483647 - 1},
      {"R8 below range", r8(-2147483649.0), DISP_E_OVERFLOW, 0},
      {"R8 huge", r8(1e300), DISP_E_OVERFLOW, 0},
      {"R8 infinite", r8(std::numeric_limits<double>::infinity()), DISP_E_OVERFLOW, 0},
      {"R8 not a number", r8(std::nan("")), DISP_E_OVERFLOW, 0},
      {"R4", r4(-1.5f), S_OK, -2},
      {"BOOL true", boolean(VARIANT_TRUE), S_OK, -1},
      {"BOOL false", boolean(VARIANT_FALSE), S_OK, 0},
      {"UI1", make(VT_UI1, [](VARIANT& x) { x.bVal = 255; }), S_OK, 255},
      {"I1", make(VT_I1, [](VARIANT& x) { x.cVal = static_cast<CHAR>(-128); }), S_OK, -128},
      {"UI2", make(VT_UI2, [](VARIANT& x) { x.uiVal = 65535; }), S_OK, 65535},
      {"UI4", make(VT_UI4, [](VARIANT& x) { x.ulVal = 2147483647u; }), S_OK, 2147483647},
      {"UI4 out of range", make(VT_UI4, [](VARIANT& x) { x.ulVal = 2147483648u; }),
       DISP_E_OVERFLOW, 0},
      {"UINT out of range", make(VT_UINT, [](VARIANT& x) { x.uintVal = 4294967295u; }),
       DISP_E_OVERFLOW, 0},
      {"I8", make(VT_I8, [](VARIANT& x) { x.llVal = -5; }), S_OK, -5},
      {"I8 out of range", make(VT_I8, [](VARIANT& x) { x.llVal = 1LL << 31; }), DISP_E_OVERFLOW, 0},
      {"UI8 largest", make(VT_UI8, [](VARIANT& x) { x.ullVal = ~0ull; }), DISP_E_OVERFLOW, 0},
      {"CY", currency(123456), S_OK, 12},
      {"CY half to even", currency(-125000), S_OK, -12},
      {"CY above half", currency(135001), S_OK, 14},
      {"DECIMAL", decimal(2500, 2), S_OK, 25},
      {"DECIMAL half to even", decimal(25, 1, DECIMAL_NEG), S_OK, -2},
      {"DECIMAL above 64 bits", decimal(0, 28, 0, 1), S_OK, 0},
      {"DECIMAL out of range", decimal(0, 0, 0, 1), DISP_E_OVERFLOW, 0},
      {"DECIMAL scale beyond 28", decimal(1, 29), E_INVALIDARG, 0},
      {"DECIMAL bad sign", decimal(1, 0, 1), E_INVALIDARG, 0},
      {"R8 by reference", by_ref(VT_R8, &by_ref_double), S_OK, -8},
      {"BOOL by reference", by_ref(VT_BOOL, &by_ref_bool), S_OK, -1},
      {"CY by reference", by_ref(VT_CY, &by_ref_currency), S_OK, 2},
      {"DECIMAL by reference", by_ref(VT_DECIMAL, &by_ref_decimal), S_OK, -123},
  };
  for (const NumberCase& c : cases) {
    VARIANT result = empty();
    UINT arg_err = 99;
    EXPECT_EQ(call(5, {c.argument}, &result, &arg_err), c.hr) << c.label;
    if (c.hr == S_OK) {
      EXPECT_EQ(result.lVal, c.value) << c.label;
    } else {
      // With a single argument the failing one is at index 0 of rgvarg.
      EXPECT_EQ(arg_err, 0u) << c.label;
    }
  }
}

TEST_F(DispatchTableTest, ReadsNumericText) {
  // Text is rounded like the numbers, so "25e-1" is 2.5 and gives 2. The long 2.5000...01 must
  // give 3: its last digit lies beyond the precision of a double, so reading it as one would lose
  // the digit and see a tie. Empty text is a mismatch, unlike VT_EMPTY.
  const struct {
    const char16_t* text;
    HRESULT hr;
    LONG value;
  } cases[] = {
      {u"2.5", S_OK, 2},         {u"3.5", S_OK, 4},          {u" -2.5 ", S_OK, -2},
      {u"0.51", S_OK, 1},        {u".5", S_OK, 0},           {u"7.", S_OK, 7},
      {u"1e3", S_OK, 1000},      {u"1.5E+1", S_OK, 15},      {u"25e-1", S_OK, 2},
      {u"1e-40", S_OK, 0},       {u"000123", S_OK, 123},
      {u"2.50000000000000000000000000000000001", S_OK, 3},
      {u"2147483647.49", S_OK, 2147483647},
      {u"2147483647.5", DISP_E_OVERFLOW, 0},
      {u"1e40", DISP_E_OVERFLOW, 0},
      {u".", DISP_E_TYPEMISMATCH, 0},  {u"1e", DISP_E_TYPEMISMATCH, 0},
      {u"1.2.3", DISP_E_TYPEMISMATCH, 0}, {u"", DISP_E_TYPEMISMATCH, 0},
  };
  for (const auto& c : cases) {
    UniqueBstr number(c.text);
    VARIANT result = empty();
    // Narrowing each unit to a char is enough for the message, as the texts are all ASCII.
    const std::u16string_view label(c.text);
    EXPECT_EQ(call(5, {text(number.get())}, &result), c.hr)
        << std::string(label.begin(), label.end());
    if (c.hr == S_OK) {
      EXPECT_EQ(result.lVal, c.value);
    }
  }
}

TEST_F(DispatchTableTest, WritesNumbersAsText) {
  // Doubles are written with up to fifteen significant digits and floats with seven; 0.1f written
  // with a double's digits would show its binary error. Trailing zeros are dropped, so DECIMAL 150
  // with scale 2 is "1.5", and negative zero loses its sign. True is written as -1, its numeric
  // value.
  const struct {
    const char* label;
    VARIANT argument;
    std::u16string_view text;
  } cases[] = {
      {"R8", r8(2.5), u"2.5"},
      {"R8 fraction", r8(0.1), u"0.1"},
      {"R8 fifteen digits", r8(2.0 / 3.0), u"0.666666666666667"},
      {"R8 large", r8(1e20), u"1E+20"},
      {"R8 negative zero", r8(-0.0), u"0"},
      {"R4 seven digits", r4(0.1f), u"0.1"},
      {"BOOL true", boolean(VARIANT_TRUE), u"-1"},
      {"CY", currency(15000), u"1.5"},
      {"CY small", currency(-1), u"-0.0001"},
      {"DECIMAL", decimal(150, 2), u"1.5"},
      {"DECIMAL whole", decimal(1200, 2, DECIMAL_NEG), u"-12"},
      {"UI8", make(VT_UI8, [](VARIANT& x) { x.ullVal = ~0ull; }), u"18446744073709551615"},
      {"I8", make(VT_I8, [](VARIANT& x) { x.llVal = std::numeric_limits<LONGLONG>::min(); }),
       u"-9223372036854775808"},
  };
  for (const auto& c : cases) {
    VARIANT result = empty();
    // Join with an empty second argument returns just the text made from the first.
    ASSERT_EQ(call(2, {c.argument, empty()}, &result), S_OK) << c.label;
    // The result belongs to the caller; adopting it frees it after the comparison.
    EXPECT_EQ(UniqueBstr::adopt(result.bstrVal).view(), c.text) << c.label;
  }
}

TEST_F(DispatchTableTest, ParameterNamesGiveTheirPositions) {
  // The first name selects the member and the rest are looked up among its parameters, giving
  // positions from 0 in declaration order, whatever order they are asked in. An unknown parameter
  // does not stop the search: "c" after "d" still gets 2. If the member is unknown, no parameter
  // can be resolved either.
  const struct {
    std::vector<const char16_t*> names;
    HRESULT hr;
    std::vector<DISPID> ids;
  } cases[] = {
      {{u"Mix", u"a", u"b", u"c"}, S_OK, {1, 0, 1, 2}},
      {{u"mix", u"C", u"A"}, S_OK, {1, 2, 0}},
      {{u"Join", u"b"}, S_OK, {2, 1}},
      {{u"Mix", u"a", u"d", u"c"}, DISP_E_UNKNOWNNAME, {1, 0, DISPID_UNKNOWN, 2}},
      {{u"Mix", u"value"}, DISP_E_UNKNOWNNAME, {1, DISPID_UNKNOWN}},  // another member's
      {{u"Mixer", u"a"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN, DISPID_UNKNOWN}},
  };
  for (const auto& c : cases) {
    std::vector<LPOLESTR> names;
    for (const char16_t* name : c.names) names.push_back(const_cast<LPOLESTR>(name));
    // The filler is neither a position nor DISPID_UNKNOWN, so an entry left unwritten would show.
    std::vector<DISPID> ids(names.size(), 1234);
    EXPECT_EQ(toy.GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()), 0,
                                ids.data()),
              c.hr);
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_F(DispatchTableTest, NamedArgumentsInAnyOrderAfterPositionalOnes) {
  // Stands in arg_err before each call; it must survive success and a wrong argument count, where
  // no single argument is to blame.
  constexpr UINT kUntouched = 99;
  UniqueBstr three(u"3");
  // Argument i goes to the parameter numbered named[i], and the rest are positional, last first.
  // In "all named" 3 goes to c, 1 to a and 2 to b, so Mix returns 123. In "named after one
  // positional" the last entry fills a. Errors report the index in rgvarg: the second entry for a
  // name given twice, and entry 0 when a name repeats a parameter already filled by position.
  const struct {
    const char* label;
    std::vector<VARIANT> args;  // as in rgvarg: the named ones first
    std::vector<DISPID> named;
    HRESULT hr;
    UINT arg_err;
  } cases[] = {
      {"all named", {integer(3), i2(1), i4(2)}, {2, 0, 1}, S_OK, kUntouched},
      {"named after one positional", {i4(2), text(three.get()), i2(1)}, {1, 2}, S_OK, kUntouched},
      {"unknown parameter", {i4(2), integer(3), i2(1)}, {1, 7}, DISP_E_PARAMNOTFOUND, 1},
      {"property put", {integer(3), i4(2), i2(1)}, {DISPID_PROPERTYPUT}, DISP_E_PARAMNOTFOUND, 0},
      {"named twice", {i4(2), i4(2), i2(1)}, {1, 1}, DISP_E_PARAMNOTFOUND, 1},
      {"named and positional", {i2(1), i4(2), i2(1)}, {0}, DISP_E_PARAMNOTFOUND, 0},
      {"named argument of the wrong type", {i4(2), r8(1e10), i2(1)}, {1, 2}, DISP_E_OVERFLOW, 1},
      {"too few", {i4(2), i2(1)}, {1}, DISP_E_BADPARAMCOUNT, kUntouched},
  };
  for (const auto& c : cases) {
    // Copied because DISPPARAMS takes pointers to non-const arrays and the cases are const.
    std::vector<VARIANT> args = c.args;
    std::vector<DISPID> named = c.named;
    DISPPARAMS params{args.data(), named.data(), static_cast<UINT>(args.size()),
                      static_cast<UINT>(named.size())};
    VARIANT result = empty();
    UINT arg_err = kUntouched;
    EXPECT_EQ(toy.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, &arg_err),
              c.hr)
        << c.label;
    EXPECT_EQ(arg_err, c.arg_err) << c.label;
    if (c.hr == S_OK) {
      EXPECT_EQ(result.iVal, 123) << c.label;
    }
  }

  VARIANT args[2] = {i2(1), i4(2)};
  DISPID named[3] = {0, 1, 2};
  // Three names for two arguments would make the count of positional ones negative.
  DISPPARAMS more_names_than_arguments{args, named, 2, 3};
  VARIANT result = empty();
  EXPECT_EQ(toy.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &more_names_than_arguments, &result,
                       nullptr, nullptr),
            E_INVALIDARG);
  // A count of one name without an array. Join takes exactly two arguments, so the argument count
  // cannot be the reason for the refusal.
  DISPPARAMS names_missing{args, nullptr, 2, 1};
  EXPECT_EQ(toy.Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &names_missing, &result, nullptr, nullptr),
            E_INVALIDARG);
}

TEST_F(DispatchTableTest, TextParametersTakeTextsNumbersAndEmpty) {
  UniqueBstr b(u"b");
  VARIANT result;
  // The number becomes text by itself, -15 to "-15", before Join appends "b".
  ASSERT_EQ(call(2, {i4(-15), text(b.get())}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(std::u16string_view(result.bstrVal), u"-15b");
  // The caller owns the returned string and must free it before result is used again.
  VariantClear(&result);

  // VT_EMPTY and a null BSTR both arrive as empty text.
  ASSERT_EQ(call(2, {empty(), text(nullptr)}, &result), S_OK);
  EXPECT_EQ(SysStringLen(result.bstrVal), 0u);
  VariantClear(&result);
  EXPECT_EQ(result.vt, VT_EMPTY);
}

TEST_F(DispatchTableTest, ResultIsFreedWhenTheCallerWantsNone) {
  UniqueBstr a(u"a");
  // Join allocates its result even so, and the dispatcher has to free it. The status alone does
  // not show that; a leak checker does.
  EXPECT_EQ(call(2, {text(a.get()), text(a.get())}, nullptr), S_OK);  // no leak
}

TEST_F(DispatchTableTest, PropertyGetNeedsTheGetFlag) {
  VARIANT result;
  EXPECT_EQ(call(3, {}, &result, nullptr, DISPATCH_PROPERTYGET), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 70000);
  // Callers that cannot tell a method from a property pass both flags, and one match is enough.
  EXPECT_EQ(call(3, {}, &result, nullptr, DISPATCH_METHOD | DISPATCH_PROPERTYGET), S_OK);
  EXPECT_EQ(call(3, {}, &result, nullptr, DISPATCH_METHOD), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(call(3, {i4(1)}, &result, nullptr, DISPATCH_PROPERTYPUT), DISP_E_MEMBERNOTFOUND);
  // The flag has to fit the member's kind in this direction too: a method is not found by a
  // property read.
  EXPECT_EQ(call(1, {i2(1), i4(2), integer(3)}, &result, nullptr, DISPATCH_PROPERTYGET),
            DISP_E_MEMBERNOTFOUND);
}

TEST_F(DispatchTableTest, RefusesBadCalls) {
  VARIANT result;
  EXPECT_EQ(call(9, {}, &result), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(call(1, {i2(1), i4(2)}, &result), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(toy.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr),
            E_INVALIDARG);
  // Already in rgvarg order, last argument first, so a is 1, b is 2 and c is 3.
  VARIANT args[3] = {integer(3), i4(2), i2(1)};
  DISPID named[1] = {0};  // the first parameter, also given by position
  DISPPARAMS with_names{args, named, 3, 1};
  EXPECT_EQ(toy.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &with_names, &result, nullptr, nullptr),
            DISP_E_PARAMNOTFOUND);
  DISPPARAMS params{args, nullptr, 3, 0};
  EXPECT_EQ(toy.Invoke(1, IID_IUnknown, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTableTest, MemberFailurePassesThrough) {
  toy.fail_value = true;
  VARIANT result = empty();
  // The member's own status is returned unchanged, and the result stays empty.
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
  // The member gets the very address in the VARIANT, so whatever it wrote there would reach the
  // caller.
  EXPECT_EQ(toy.seen_pointer, &value);
  EXPECT_EQ(result.iVal, 42);

  // The LONG is also converted to SHORT on the way, so the pointer cannot lead to the caller's
  // data.
  ASSERT_EQ(call(4, {i4(5)}, &result), S_OK);  // a value is passed through a temporary
  EXPECT_EQ(result.iVal, 10);
}

TEST_F(DispatchTableTest, NoTypeInformation) {
  UINT count = 7;
  EXPECT_EQ(toy.GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  // Any non-null pointer will do: it is never followed, only expected to be nulled by the failing
  // call.
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&count);
  EXPECT_EQ(toy.GetTypeInfo(0, 0, &info), E_NOTIMPL);
  EXPECT_EQ(info, nullptr);
}

}  // namespace
