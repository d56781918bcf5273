/*
 * Checks that the compiled size follows from the number of comma-separated statements, rounded up
 * to whole 16-byte blocks, whether or not the statements would compile.
 */
#include <gtest/gtest.h>

#include <string>

#include "masterkey/compiler/compiled_length.h"

namespace masterkey::compiler {
namespace {

std::string with_statements(int n) {
  std::string text = "a=b";
  for (int i = 1; i < n; ++i) text += ",a=b";
  return text;
}

// Nine two-byte codes need 18 bytes, so the ninth statement opens a second block and gives 32.
TEST(CompiledLength, IsSixteenBytesPerEightStatements) {
  EXPECT_EQ(compiled_length(""), 0);
  EXPECT_EQ(compiled_length("a=b"), 16);
  EXPECT_EQ(compiled_length("a=b,"), 16);  // two statements, the second empty
  EXPECT_EQ(compiled_length(","), 16);
  EXPECT_EQ(compiled_length(with_statements(8)), 16);
  EXPECT_EQ(compiled_length(with_statements(9)), 32);
  EXPECT_EQ(compiled_length(with_statements(16)), 32);
  EXPECT_EQ(compiled_length(with_statements(17)), 48);
  EXPECT_EQ(compiled_length("not compiled, only counted"), 16);
}

}  // namespace
}  // namespace masterkey::compiler
