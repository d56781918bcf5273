/*
 * Reads and writes the project file, a plain row of records of kRecordSize bytes with no header or
 * count. A field is a length byte followed by room for its text, at the place kFields gives it,
 * and both EncodeRecord and DecodeRecord go by that table. Writers build the full content in
 * memory and then replace the file. The path helpers derive the names of the project file and its
 * compiled file.
 */
#include "keytool/project_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "keytool/file_names.h"
#include "keytool/file_ops.h"
#include "keytool/project_pair.h"
#include "platform/codepage.h"
#include "platform/file_io.h"

namespace keytool {
namespace {

// room counts the text bytes after the length byte, so a field takes room + 1 bytes.
struct Field {
  std::string InstructionSetRecord::*member;
  std::size_t offset;  // of the length byte
  std::size_t room;
};

// The fields follow each other without gaps: expressions start at 0 + 1 + 255 = 256, position at
// 512 and length at 512 + 1 + 10 = 523. Changing an offset or a room changes the file format.
constexpr Field kFields[] = {
    {&InstructionSetRecord::name, 0, 255},       {&InstructionSetRecord::expressions, 256, 255},
    {&InstructionSetRecord::position, 512, 10},  {&InstructionSetRecord::length, 523, 10},
    {&InstructionSetRecord::remark, 534, 255},   {&InstructionSetRecord::flag, 790, 1},
};

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

std::array<std::uint8_t, kRecordSize> EncodeRecord(const InstructionSetRecord& record) {
  // Starts as all zeros, so the unused bytes after a short text are 0 and equal records give equal
  // bytes.
  std::array<std::uint8_t, kRecordSize> bytes{};
  for (const Field& field : kFields) {
    // No room exceeds 255, so the size of a text cut to its room fits the length byte.
    const std::string_view text = platform::cut_gbk(record.*field.member, field.room);
    bytes[field.offset] = static_cast<std::uint8_t>(text.size());
    std::memcpy(bytes.data() + field.offset + 1, text.data(), text.size());
  }
  return bytes;
}

InstructionSetRecord DecodeRecord(const std::uint8_t* bytes) {
  InstructionSetRecord record;
  for (const Field& field : kFields) {
    // A length byte beyond the room, such as 200 for position, is held to 10, which keeps the read
    // inside the field.
    const std::size_t length = std::min<std::size_t>(bytes[field.offset], field.room);
    record.*field.member =
        std::string(reinterpret_cast<const char*>(bytes + field.offset + 1), length);
  }
  return record;
}

std::optional<std::vector<InstructionSetRecord>> ReadProjectFile(const std::string& path) {
  const platform::files::FileContent content = platform::files::read_whole_file(path);
  if (content.status != platform::files::ReadStatus::Ok) return std::nullopt;
  std::vector<InstructionSetRecord> records;
  // A tail shorter than one record is ignored. An empty file gives an empty list, not nullopt,
  // which is kept for a failed read.
  for (std::size_t at = 0; at + kRecordSize <= content.bytes.size(); at += kRecordSize)
    records.push_back(DecodeRecord(reinterpret_cast<const std::uint8_t*>(content.bytes.data() + at)));
  return records;
}

std::string EncodeProject(const std::vector<InstructionSetRecord>& records) {
  std::string content;
  content.reserve(records.size() * kRecordSize);
  for (const auto& record : records) {
    const auto bytes = EncodeRecord(record);
    content.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return content;
}

bool WriteProjectFile(const std::string& path, const std::vector<InstructionSetRecord>& records) {
  return platform::files::replace_file(path, EncodeProject(records));
}

// Returns the file's content with the record added but does not write it; the file's attributes
// may already have been cleared by then.
std::optional<std::string> ProjectWithRecord(const std::string& path, const InstructionSetRecord& record) {
  if (FileExists(path) && !ClearFileAttributes(path)) return std::nullopt;
  const platform::files::FileContent old = platform::files::read_whole_file(path);
  // Only Failed stops here; any other status goes on with the bytes it brought.
  if (old.status == platform::files::ReadStatus::Failed) return std::nullopt;
  // An incomplete tail is dropped, or the new record would start off the record grid and be
  // decoded wrongly. With records of R bytes, 2R + 5 bytes are cut to 2R.
  std::string content = old.bytes.substr(0, old.bytes.size() / kRecordSize * kRecordSize);
  const auto bytes = EncodeRecord(record);
  content.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return content;
}

bool AppendProjectRecord(const std::string& path, const InstructionSetRecord& record) {
  // The whole file is replaced, so the record lands whole or not at all.
  const std::optional<std::string> content = ProjectWithRecord(path, record);
  return content && platform::files::replace_file(path, *content);
}

std::string WithProjectExtension(const std::string& path) {
  // "demo.ZPR" stays as it is, while "demo" becomes "demo.zpr".
  return EndsWithNoCase(path, ".zpr") ? path : path + ".zpr";
}

std::string CompiledFilePath(const std::string& project_path) {
  // DEMO.EXP beside DEMO.ZPR, as projects come from a platform whose names ignore case.
  const std::string compiled = ChangeFileExt(project_path, ".Exp");
  const std::string found = FindIgnoringCase(compiled);
  return found.empty() ? compiled : found;
}

bool CreateProjectFiles(const std::string& project_path) {
  // Two empty contents are enough for a new project, as an empty project file reads as zero
  // records.
  return ReplaceProjectPair(project_path, "", "") == PairWrite::Written;
}

}  // namespace keytool
