// Walking an InstructionText: statements joined by commas, as the project file holds them.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace keytool {

// The list without blanks, then without leading and trailing commas.
std::string CleanExpressionList(std::string_view list);
// Collects the characters from 1-based position pos up to the next comma into item and
// moves pos behind that comma, returning false; at the end of the list it returns true
// with the rest (possibly empty) in item. A walk starts at position 1.
bool NextListItem(std::string_view list, std::string& item, std::size_t& pos);

}  // namespace keytool
