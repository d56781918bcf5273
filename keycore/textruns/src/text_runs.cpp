#include "keycore/text_runs.h"

#include <algorithm>
#include <array>
#include <optional>

#include "keycore/key_files_io.h"

namespace keyaccess {

namespace {

using Head = std::array<std::uint8_t, kTextHeadSize>;

// The result of one text run as it grows; B, C and D start at 0.
class TextRun {
 public:
  TextRun(const Head& head, const RunTextBlock& run, std::size_t limit)
      : head_(head), run_(run), limit_(limit) {}

  int feed(std::uint8_t character) {
    registers_.a = character;
    if (int rc = run_(head_.data(), registers_)) return rc;
    if (registers_.a != 0) text_ += char(registers_.a);
    return 0;
  }
  bool full() const { return text_.size() >= limit_; }
  std::string& text() { return text_; }

 private:
  const Head& head_;
  const RunTextBlock& run_;
  std::size_t limit_;
  KeyRegisters registers_;
  std::string text_;
};

// The file's first 16 bytes, zeros where the file is shorter: the number of bytes the file
// gave, or nullopt when the read failed.
std::optional<std::size_t> read_head(files::InputFile& in, Head& head) {
  head.fill(0);
  return in.read_some(head.data(), head.size());
}

}  // namespace

int run_file_text(const std::string& file, const RunTextBlock& run, std::string& result) {
  auto in = files::InputFile::open(file);
  if (!in) return kTextFileNotOpened;
  Head head;
  const auto got = read_head(*in, head);
  if (!got) return kFileTextHeadUnread;
  TextRun text(head, run, kFileTextResultLimit);
  // A file without a whole head has nothing after it to run.
  std::uint64_t left = *got == kTextHeadSize && in->size() > kTextHeadSize ? in->size() - kTextHeadSize : 0;
  std::array<std::uint8_t, 256> chunk;
  while (left > 0 && !text.full()) {
    const auto read = in->read_some(chunk.data(), std::size_t(std::min<std::uint64_t>(left, chunk.size())));
    if (!read || *read == 0) break;
    left -= *read;
    for (std::size_t i = 0; i < *read && !text.full(); ++i)
      if (int rc = text.feed(chunk[i])) return rc;
  }
  result = std::move(text.text());
  return 0;
}

int run_caller_text(std::string_view characters, const std::string& file, const RunTextBlock& run,
                    std::string& result) {
  Head head;
  {
    auto in = files::InputFile::open(file);
    if (!in) return kTextFileNotOpened;
    // A short head is read as the file runs do: zeros past its end.
    if (!read_head(*in, head)) return kTextHeadUnread;
  }
  if (characters.size() > kLongestCallerText) return kTextTooLong;
  TextRun text(head, run, kCallerTextResultLimit);
  for (std::size_t i = 0; i < characters.size() && !text.full(); ++i)
    if (int rc = text.feed(std::uint8_t(characters[i]))) return rc;
  result = std::move(text.text());
  return 0;
}

}  // namespace keyaccess
