/*
 * Keeps a hive as a tree of named nodes and converts it to and from line-based text. serialize
 * walks the tree depth first; parse replays the records through add_child and set_value, so names
 * that names_equal treats as the same merge on reading too. Escaping leaves no raw tab or line
 * feed in names and texts, which lets parse split on those bytes before it unescapes a field. One
 * bad record makes parse refuse the whole text, so callers get no partial tree.
 */
#include "registry_hive.h"

#include "text_escape.h"

#include <algorithm>
#include <charconv>

#include "name_compare.h"
#include "platform/hex_digit.h"

namespace platform::registry::detail {
namespace {

using platform::hex_digit;
using platform::detail::append_escaped;
using platform::detail::kHexDigits;
using platform::detail::names_equal;
using platform::detail::unescape;

constexpr std::string_view kHeader = "qorv-registry 1";

// Gives one part more than there are separators, so the result is never empty and callers may use
// front() or [0] unchecked. The parts refer into text.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

void append_value(std::string& out, const std::string& name, const Value& data) {
  if (const auto* text = std::get_if<std::string>(&data)) {
    out += "string\t";
    append_escaped(out, name);
    out += '\t';
    append_escaped(out, *text);
  } else if (const auto* number = std::get_if<std::uint32_t>(&data)) {
    out += "dword\t";
    append_escaped(out, name);
    out += '\t';
    out += std::to_string(*number);
  } else {
    // Every other alternative lands here; a new one in Value would make std::get throw.
    out += "binary\t";
    append_escaped(out, name);
    out += '\t';
    for (const std::uint8_t byte : std::get<Binary>(data)) {
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 15];
    }
  }
  out += '\n';
}

// path_fields holds the escaped path of node, with a tab before each name, and is shared by the
// whole recursion. Each key line repeats the full path: b under a is written as key, a, b.
void append_node(std::string& out, const Node& node, std::string& path_fields) {
  for (const auto& child : node.children) {
    const auto mark = path_fields.size();
    path_fields += '\t';
    append_escaped(path_fields, child->name);
    out += "key";
    out += path_fields;
    out += '\n';
    for (const auto& [name, data] : child->values) append_value(out, name, data);
    append_node(out, *child, path_fields);
    // Drops this child's name again, so that its next sibling starts from the parent's path.
    path_fields.resize(mark);
  }
}

std::optional<Value> parse_value(std::string_view type, std::string_view field) {
  if (type == "string") {
    auto text = unescape(field);
    if (!text) return std::nullopt;
    return Value{std::move(*text)};
  }
  if (type == "dword") {
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    // from_chars takes no sign or leading blank for an unsigned number and reports 4294967296 as
    // out of range. The end check refuses trailing characters, as in "12x".
    if (field.empty() || error != std::errc{} || end != field.data() + field.size())
      return std::nullopt;
    return Value{number};
  }
  if (type == "binary") {
    // An even length keeps field[i + 1] in range below. An empty field gives an empty Binary.
    if (field.size() % 2 != 0) return std::nullopt;
    Binary bytes;
    bytes.reserve(field.size() / 2);
    for (std::size_t i = 0; i < field.size(); i += 2) {
      const int hi = hex_digit(field[i]);
      const int lo = hex_digit(field[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return Value{std::move(bytes)};
  }
  return std::nullopt;
}

}  // namespace

Node* Node::child(std::string_view child_name) const {
  for (const auto& c : children)
    if (names_equal(c->name, child_name)) return c.get();
  return nullptr;
}

Node& Node::add_child(std::string child_name) {
  if (Node* existing = child(child_name)) return *existing;
  // Nodes sit behind unique_ptr, so growing the vector moves only pointers and references to
  // existing nodes stay valid.
  children.push_back(std::make_unique<Node>());
  children.back()->name = std::move(child_name);
  return *children.back();
}

bool Node::remove_child(std::string_view child_name) {
  const auto it = std::find_if(children.begin(), children.end(),
                               [&](const auto& c) { return names_equal(c->name, child_name); });
  if (it == children.end()) return false;
  children.erase(it);
  return true;
}

// The pointer refers into the values vector, so adding or removing a value can invalidate it.
const Value* Node::value(std::string_view value_name) const {
  for (const auto& [name, data] : values)
    if (names_equal(name, value_name)) return &data;
  return nullptr;
}

void Node::set_value(std::string value_name, Value data) {
  for (auto& [name, existing] : values) {
    if (names_equal(name, value_name)) {
      existing = std::move(data);
      return;
    }
  }
  values.emplace_back(std::move(value_name), std::move(data));
}

bool Node::remove_value(std::string_view value_name) {
  const auto it = std::find_if(values.begin(), values.end(),
                               [&](const auto& v) { return names_equal(v.first, value_name); });
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

std::optional<std::vector<std::string>> split_key_path(std::string_view path) {
  std::vector<std::string> levels;
  if (path.empty()) return levels;
  // Only one separator is dropped: "a\" gives the level a, but "\" alone leaves one empty level
  // and is refused, unlike "".
  if (path.back() == '\\') path.remove_suffix(1);
  for (const auto level : split(path, '\\')) {
    if (level.empty()) return std::nullopt;
    levels.emplace_back(level);
  }
  return levels;
}

std::string serialize(const Node& root) {
  std::string out{kHeader};
  out += '\n';
  for (const auto& [name, data] : root.values) append_value(out, name, data);
  std::string path_fields;
  append_node(out, root, path_fields);
  return out;
}

std::optional<Node> parse(std::string_view text) {
  Node root;
  if (text.empty()) return root;
  auto lines = split(text, '\n');
  // The text must end with a line feed, so a file cut off inside a record is refused.
  if (lines.front() != kHeader || !lines.back().empty()) return std::nullopt;
  lines.pop_back();  // after the final line feed
  Node* current = &root;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto fields = split(lines[i], '\t');
    if (fields[0] == "key") {
      if (fields.size() < 2) return std::nullopt;
      // Each key line starts again at the root. Missing parents are created on the way and
      // existing keys reused, so a repeated key line adds to the same node.
      current = &root;
      for (std::size_t f = 1; f < fields.size(); ++f) {
        auto name = unescape(fields[f]);
        // A name that is empty or holds a backslash could not be reached through split_key_path.
        if (!name || name->empty() || name->find('\\') != std::string::npos) return std::nullopt;
        current = &current->add_child(std::move(*name));
      }
      continue;
    }
    // A blank line splits into one empty field and is refused here.
    if (fields.size() != 3) return std::nullopt;
    auto name = unescape(fields[1]);
    auto data = parse_value(fields[0], fields[2]);
    if (!name || !data) return std::nullopt;
    // When a name occurs twice under a key, the later record's data wins.
    current->set_value(std::move(*name), std::move(*data));
  }
  return root;
}

}  // namespace platform::registry::detail
