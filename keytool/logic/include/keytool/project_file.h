// The project file (.zpr): InstructionSetRecords of 792 bytes, no header, no trailer.
// Each field is a length byte followed by room for a GBK text.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keytool {

inline constexpr std::size_t kRecordSize = 792;

struct InstructionSetRecord {
  std::string name;         // GBK
  std::string expressions;  // the set's InstructionText
  std::string position;     // decimal byte offset in the compiled file; empty until compiled
  std::string length;       // decimal size in bytes; empty until compiled
  std::string remark;       // GBK
  std::string flag;         // "t" written by the last compile, "f" added or changed since
  bool operator==(const InstructionSetRecord&) const = default;
};

// Texts longer than their room are cut without splitting a double-byte character; the
// bytes after each text are zeros.
std::array<std::uint8_t, kRecordSize> EncodeRecord(const InstructionSetRecord& record);
// A length byte larger than its field's room is clamped to the room.
InstructionSetRecord DecodeRecord(const std::uint8_t* bytes);

// Reads every whole record; nullopt when the file cannot be read (a missing file too).
std::optional<std::vector<InstructionSetRecord>> ReadProjectFile(const std::string& path);
// The bytes of a project file holding the records.
std::string EncodeProject(const std::vector<InstructionSetRecord>& records);
// Replaces the file's contents with one record per item, atomically (a temporary file
// renamed over it); false when it cannot be written, and the old contents stay.
bool WriteProjectFile(const std::string& path, const std::vector<InstructionSetRecord>& records);
// The file's bytes with one record after its last whole record (a missing file counts as
// empty); nullopt when an existing file cannot be made writable or read.
std::optional<std::string> ProjectWithRecord(const std::string& path, const InstructionSetRecord& record);
// Writes one record after the last whole record of the file, creating it when missing;
// false when an existing file cannot be made writable or written.
bool AppendProjectRecord(const std::string& path, const InstructionSetRecord& record);

// The path with ".zpr" appended unless it already ends in it (any case).
std::string WithProjectExtension(const std::string& path);
// The path with the extension of its file name replaced by ".Exp", or the file of that name
// beside it in another case.
std::string CompiledFilePath(const std::string& project_path);
// Creates (or truncates) the project file and its compiled file, both empty, as a pair.
bool CreateProjectFiles(const std::string& project_path);

}  // namespace keytool
