// Readable names for value-parameterized tests: the case's description with every character
// that a test name cannot hold turned into '_'.
#pragma once
#include <string>
#include <string_view>

namespace testsupport {

inline std::string param_name(std::string_view description) {
  std::string name;
  for (char c : description) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (keep) name += c;
    else if (name.empty() || name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? std::string("unnamed") : name;
}

// Name generator for INSTANTIATE_TEST_SUITE_P over structs with a `what` description.
struct NameFromWhat {
  template <class Info>
  std::string operator()(const Info& info) const {
    return param_name(info.param.what);
  }
};

}  // namespace testsupport
