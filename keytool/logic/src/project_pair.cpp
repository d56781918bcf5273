#include "keytool/project_pair.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "keytool/file_names.h"
#include "keytool/project_lock.h"
#include "keytool/project_file.h"
#include "platform/file_io.h"

namespace keytool {
namespace {

namespace files = platform::files;

std::atomic<PairStepHook> g_step_hook{nullptr};

void StepDone(int step) {
  if (const PairStepHook hook = g_step_hook.load()) hook(step);
}

// Where a file's new content waits, beside it, until the pair is complete.
std::string AsideName(const std::string& path) {
  return files::folder_of(path) + "/." + ExtractFileName(path) + ".new";
}

bool IsPlainFile(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name that a file can be renamed onto: a plain file (or a link to one), or nothing yet.
bool CanTakeFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? S_ISREG(st.st_mode) : errno == ENOENT;
}

// The content written aside, flushed, with the mode of the file it is to replace.
bool WriteAside(const std::string& path, std::string_view content) {
  files::FileReplacement aside(AsideName(path), files::existing_mode(path));
  return aside.is_open() && aside.write(content) && aside.commit();
}

bool PutInPlace(const std::string& path) { return std::rename(AsideName(path).c_str(), path.c_str()) == 0; }

}  // namespace

void SetProjectPairStepHook(PairStepHook hook) { g_step_hook.store(hook); }

void SettleProjectPair(const std::string& project_path) {
  // What another process is writing now is no leftover.
  const ProjectLock lock(project_path, ProjectLock::WhenBusy::Skip);
  if (lock.Busy()) return;
  const std::string compiled_path = CompiledFilePath(project_path);
  // The project file is written aside last: with it there, the pair is complete.
  if (IsPlainFile(AsideName(project_path))) {
    if (IsPlainFile(AsideName(compiled_path))) PutInPlace(compiled_path);
    PutInPlace(project_path);
  } else {
    ::unlink(AsideName(compiled_path).c_str());
  }
}

PairWrite ReplaceProjectPair(const std::string& project_path, std::string_view project,
                             std::string_view compiled) {
  const ProjectLock lock(project_path);
  const std::string compiled_path = CompiledFilePath(project_path);
  SettleProjectPair(project_path);
  if (!CanTakeFile(compiled_path)) return PairWrite::CompiledFileFailed;
  if (!CanTakeFile(project_path)) return PairWrite::ProjectFileFailed;
  // Kept to put back, should the project file not go in place after the compiled file.
  const files::FileContent old_compiled = files::read_whole_file(compiled_path);
  if (old_compiled.status == files::ReadStatus::Failed) return PairWrite::CompiledFileFailed;

  if (!WriteAside(compiled_path, compiled)) return PairWrite::CompiledFileFailed;
  StepDone(1);
  if (!WriteAside(project_path, project)) {
    ::unlink(AsideName(compiled_path).c_str());
    return PairWrite::ProjectFileFailed;
  }
  StepDone(2);
  if (!PutInPlace(compiled_path)) {
    ::unlink(AsideName(project_path).c_str());
    ::unlink(AsideName(compiled_path).c_str());
    return PairWrite::CompiledFileFailed;
  }
  StepDone(3);
  if (!PutInPlace(project_path)) {
    ::unlink(AsideName(project_path).c_str());
    if (old_compiled.status == files::ReadStatus::Ok)
      files::replace_file(compiled_path, old_compiled.bytes);
    else
      ::unlink(compiled_path.c_str());
    return PairWrite::ProjectFileFailed;
  }
  StepDone(4);
  return PairWrite::Written;
}

}  // namespace keytool
