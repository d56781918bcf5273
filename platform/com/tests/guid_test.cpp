/*
 * Checks the text form of a GUID in both directions, and its equality. Formatting gives upper case
 * in braces; parsing accepts either case but otherwise only that exact shape.
 */
#include "com/guid.h"

#include <gtest/gtest.h>

#include "com/dispatch.h"

namespace {

using com::GUID;

// No two of the sixteen bytes are equal, so a swapped byte or field changes the text.
constexpr GUID kSample = {
    0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};

TEST(Guid, FormatsUpperCaseWithBraces) {
  EXPECT_EQ(com::to_string(kSample), "{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  EXPECT_EQ(com::to_string(com::IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");
}

TEST(Guid, ParsesWhatItFormatsAndEitherCase) {
  EXPECT_EQ(com::guid_from_string(com::to_string(kSample)), kSample);
  EXPECT_EQ(com::guid_from_string("{0123abcd-4567-89ef-fedc-ba9876543210}"), kSample);
}

TEST(Guid, RefusesMalformedTexts) {
  // The last text has the right length, but a sign that general number parsers such as strtoul
  // accept.
  for (const char* text : {
           "",
           "0123ABCD-4567-89EF-FEDC-BA9876543210",     // no braces
           "{0123ABCD-4567-89EF-FEDC-BA9876543210",    // one brace
           "{0123ABCD-4567-89EF-FEDCBA9876543210-}",   // dash misplaced
           "{0123ABCG-4567-89EF-FEDC-BA9876543210}",   // not a digit
           "{0123ABCD-4567-89EF-FEDC-BA98765432100}",  // too long
           "{+123ABCD-4567-89EF-FEDC-BA9876543210}",
       }) {
    EXPECT_FALSE(com::guid_from_string(text)) << text;
  }
}

TEST(Guid, ComparesEveryField) {
  GUID other = kSample;
  EXPECT_TRUE(other == kSample);
  // Flips one bit of the very last byte, which a comparison ending early would miss.
  other.Data4[7] ^= 1;
  EXPECT_FALSE(other == kSample);
}

}  // namespace
