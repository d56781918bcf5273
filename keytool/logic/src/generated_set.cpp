/*
 * Adds a compiled instruction set to a project, which spans two files: the bytes go to the end of
 * the compiled file, then a record goes into the project file. CompiledFileEnd gives the position
 * to pass to AppendCompiledSet, and the file must not change size in between. If the record cannot
 * be added, the compiled file is rolled back.
 */
#include "keytool/generated_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io.h"

namespace keytool {

std::int64_t CompiledFileEnd(const std::string& compiled_file) {
  struct stat info {};
  if (::stat(compiled_file.c_str(), &info) != 0) return 0;
  return info.st_size;
}

AppendSetResult AppendCompiledSet(const std::string& project_file, const std::string& compiled_file,
                                  std::int64_t position, const std::vector<std::uint8_t>& bytes,
                                  const InstructionSetRecord& record) {
  namespace files = platform::files;
  const files::FileContent old = files::read_whole_file(compiled_file);
  if (old.status == files::ReadStatus::Failed) return AppendSetResult::CompiledFileFailed;
  // A record with an outdated position would point at the wrong bytes, so a file whose size no
  // longer matches is refused.
  if (static_cast<std::int64_t>(old.bytes.size()) != position) return AppendSetResult::CompiledFileFailed;
  std::string grown = old.bytes;
  grown.append(bytes.begin(), bytes.end());
  if (!files::replace_file(compiled_file, grown)) return AppendSetResult::CompiledFileFailed;
  if (!AppendProjectRecord(project_file, record)) {
    // A file that did not exist before is removed rather than left behind empty.
    if (old.status == files::ReadStatus::Missing)
      ::unlink(compiled_file.c_str());
    else
      files::replace_file(compiled_file, old.bytes);
    return AppendSetResult::ProjectFileFailed;
  }
  return AppendSetResult::Appended;
}

}  // namespace keytool
