/*
 * Converts between BSTRs and GBK bytes by way of UTF-16; towards GBK the text ends at its first
 * embedded NUL, if there is one.
 */
#include "com/bstr_text.h"

#include "platform/codepage.h"

namespace com {

std::string ansi_from_bstr(BSTR bstr) {
  if (bstr == nullptr) return {};
  std::u16string_view text(bstr, SysStringLen(bstr));
  text = text.substr(0, text.find(u'\0'));
  return platform::utf16_to_gbk(text);
}

BSTR bstr_from_ansi(std::string_view ansi) {
  const std::u16string text = platform::gbk_to_utf16(ansi);
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

}  // namespace com
