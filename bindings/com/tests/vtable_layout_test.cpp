// The interfaces keep COM's binary layout: IUnknown's three methods, IDispatch's four, then
// the members in their order (for Isoft_enc_21 the slot is 6 + dispid).
#include <gtest/gtest.h>

#include <cstring>

#include "belmar_2/interfaces.h"

namespace {

using namespace belmar_2;

// The vtable slot of a virtual member function (Itanium C++ ABI: offset in bytes + 1).
template <class Member>
std::size_t slot(Member member) {
  // A pointer to a member function is two words in this ABI. Its bits are copied out with memcpy
  // because no cast turns such a pointer into an integer.
  struct Representation {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  };
  static_assert(sizeof(Member) == sizeof(Representation));
  Representation r;
  std::memcpy(&r, &member, sizeof r);
  // With 8-byte pointers slot 3 is stored as 3 * 8 + 1 = 25: 25 % 8 is 1, and (25 - 1) / 8 gives 3
  // again. A non-virtual function has its plain address here instead.
  EXPECT_EQ(r.pointer % sizeof(void*), 1u) << "not a virtual function";
  return (r.pointer - 1) / sizeof(void*);
}

TEST(VtableLayout, UnknownAndDispatchComeFirst) {
  EXPECT_EQ(slot(&com::IUnknown::QueryInterface), 0u);
  EXPECT_EQ(slot(&com::IUnknown::AddRef), 1u);
  EXPECT_EQ(slot(&com::IUnknown::Release), 2u);
  EXPECT_EQ(slot(&com::IDispatch::GetTypeInfoCount), 3u);
  EXPECT_EQ(slot(&com::IDispatch::GetTypeInfo), 4u);
  EXPECT_EQ(slot(&com::IDispatch::GetIDsOfNames), 5u);
  EXPECT_EQ(slot(&com::IDispatch::Invoke), 6u);
}

// The interface's own members start at 7, after the 3 + 4 inherited ones. Callers built against
// this layout call by slot number, so a member inserted or moved would send them to the wrong
// function.
TEST(VtableLayout, Isoft_enc_2) {
  EXPECT_EQ(slot(&Isoft_enc_2::get_ID), 7u);
  EXPECT_EQ(slot(&Isoft_enc_2::get_Version), 8u);
  EXPECT_EQ(slot(&Isoft_enc_2::get_H_DecData), 9u);
  EXPECT_EQ(slot(&Isoft_enc_2::get_H_DecData_1), 10u);
  EXPECT_EQ(slot(&Isoft_enc_2::get_L_DecData), 11u);
  EXPECT_EQ(slot(&Isoft_enc_2::get_L_DecData_1), 12u);
  EXPECT_EQ(slot(&Isoft_enc_2::Enc_UseCode), 13u);
  EXPECT_EQ(slot(&Isoft_enc_2::Enc_UseCode_2), 14u);
  EXPECT_EQ(slot(&Isoft_enc_2::Enc_UseCode_3), 15u);
}

// The second summand is the member's dispid, so declaration order and dispids must change
// together.
TEST(VtableLayout, Isoft_enc_21SlotIsSixPlusDispid) {
  EXPECT_EQ(slot(&Isoft_enc_21::mycount), 6u + 1);
  EXPECT_EQ(slot(&Isoft_enc_21::GetData), 6u + 2);
  EXPECT_EQ(slot(&Isoft_enc_21::Enc_UseCode_2), 6u + 3);
  EXPECT_EQ(slot(&Isoft_enc_21::get_ErrorLine), 6u + 4);
  EXPECT_EQ(slot(&Isoft_enc_21::CheckExpress), 6u + 5);
  EXPECT_EQ(slot(&Isoft_enc_21::GetErrorMessage), 6u + 6);
}

// A data member or a second polymorphic base would make the object larger than one pointer.
TEST(VtableLayout, InterfacesHoldOnlyTheVtablePointer) {
  EXPECT_EQ(sizeof(Isoft_enc_2), sizeof(void*));
  EXPECT_EQ(sizeof(Isoft_enc_21), sizeof(void*));
}

}  // namespace
