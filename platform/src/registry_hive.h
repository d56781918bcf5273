// The content of one registry hive as a tree, and its text form on disk.
//
// The file is UTF-8-agnostic text, one record per line, fields separated by tabs:
//   qorv-registry 1                      first line
//   key <TAB> name1 <TAB> name2 ...      the key at that path; values below belong to it
//   string <TAB> name <TAB> text
//   dword <TAB> name <TAB> decimal
//   binary <TAB> name <TAB> hex digits
// Values before the first key line belong to the hive's root. Parents come before their
// children and children in creation order, so reading rebuilds the same order. In names
// and texts a backslash, tab, line feed, carriage return and other control bytes are
// escaped (\\ \t \n \r \xHH); all other bytes are kept as they are.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace platform::registry::detail {

struct Node {
  std::string name;
  std::vector<std::pair<std::string, Value>> values;  // in the order they were first set
  std::vector<std::unique_ptr<Node>> children;        // in creation order

  Node* child(std::string_view child_name) const;
  Node& add_child(std::string child_name);  // the existing child of that name, or a new one
  bool remove_child(std::string_view child_name);
  const Value* value(std::string_view value_name) const;
  void set_value(std::string value_name, Value data);  // keeps the name's first spelling
  bool remove_value(std::string_view value_name);
};

// The levels of a key path separated by "\"; "" is the hive's root. Empty levels are
// refused, except that one trailing "\" is ignored.
std::optional<std::vector<std::string>> split_key_path(std::string_view path);

std::string serialize(const Node& root);
// nullopt when the text is not a hive file; an empty text is an empty hive.
std::optional<Node> parse(std::string_view text);

}  // namespace platform::registry::detail
