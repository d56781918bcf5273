// The project file (.zpr) and its compiled file (.Exp) as one pair: the records of the one
// say where the sets lie in the other, so they change together. The new contents of both
// are written aside, beside them, and put in place only when both are complete; a pair that
// a killed writer left aside is put in place when it was complete, or removed when not,
// before the project is read again. So after a kill at any moment the project is found with
// its old pair or with its new one.
#pragma once
#include <string>
#include <string_view>

namespace keytool {

enum class PairWrite { Written, CompiledFileFailed, ProjectFileFailed };

// Replaces both files of the project at project_path (the compiled file's name comes from
// CompiledFilePath). Unless Written, both stay as they were and the result names the file
// that could not be written. Holds the project meanwhile (ProjectBusy: another process does,
// or the lock cannot be taken).
PairWrite ReplaceProjectPair(const std::string& project_path, std::string_view project,
                             std::string_view compiled);

// Finishes putting in place a pair that was left aside complete, or removes an incomplete
// one; does nothing when there is none, or while the project cannot be held. Called
// before a project's files are read.
void SettleProjectPair(const std::string& project_path);

// For tests: called after each step of ReplaceProjectPair with its number, so that a test
// can end the process there as a kill would. 1: the compiled file written aside; 2: the
// project file written aside (the pair is complete); 3: the compiled file in place; 4: the
// project file in place. Null: none.
using PairStepHook = void (*)(int step);
void SetProjectPairStepHook(PairStepHook hook);

}  // namespace keytool
