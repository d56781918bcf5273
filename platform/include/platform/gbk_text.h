// A text that the libraries give out in the system code page (GBK), written in the source
// once, in UTF-8, and converted on first use. Defined as a constant at namespace scope:
//   inline const platform::GbkText kCaption{"警告"};
// Thread-safe; the converted bytes live as long as the constant.
#pragma once
#include <atomic>
#include <string>
#include <string_view>

namespace platform {

class GbkText {
 public:
  constexpr explicit GbkText(std::string_view utf8) : utf8_(utf8) {}
  ~GbkText();
  GbkText(const GbkText&) = delete;
  GbkText& operator=(const GbkText&) = delete;

  const std::string& gbk() const;
  const char* c_str() const { return gbk().c_str(); }
  std::string_view utf8() const { return utf8_; }

 private:
  std::string_view utf8_;
  mutable std::atomic<const std::string*> gbk_{nullptr};
};

}  // namespace platform
