/*
 * Cleans comma-separated statement lists and takes them apart one item at a time.
 */
#include "keytool/instruction_list.h"

#include "keytool/text_edit.h"

namespace keytool {

// Besides blanks, only the commas at the ends go: ",a=1,,b=2," becomes "a=1,,b=2", whose middle
// item is empty.
std::string CleanExpressionList(std::string_view list) {
  const std::string text = RemoveBlanks(list);
  const std::size_t begin = text.find_first_not_of(',');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(',') + 1 - begin);
}

// pos is 1-based and starts at 1. For "a=1,b=2" the first call gives "a=1", sets pos to 5 and
// returns false; the second gives "b=2", sets pos to 8 and returns true. An empty list gives one
// empty item and true.
bool NextListItem(std::string_view list, std::string& item, std::size_t& pos) {
  const std::size_t start = pos == 0 ? 0 : pos - 1;
  const std::size_t comma = start < list.size() ? list.find(',', start) : std::string_view::npos;
  if (comma == std::string_view::npos) {
    item = start < list.size() ? std::string(list.substr(start)) : std::string();
    pos = list.size() + 1;
    return true;
  }
  item = std::string(list.substr(start, comma - start));
  pos = comma + 2;
  return false;
}

}  // namespace keytool
