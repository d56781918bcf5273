// keytool's own result codes: the failures that keytool itself finds, in the shared
// numbering whose texts ErrorText gives (error_texts.h). The codes of the libraries and
// controls that keytool calls are in their own lists (keycore/result_codes.h,
// masterkey/result_codes.h).
#pragma once

namespace keytool {

// Module generation.
inline constexpr int kEmptyKeyList = -1046;           // a snippet's key-side list is empty
inline constexpr int kSnippetMissing = -1102;         // a module line names a snippet that does not exist
inline constexpr int kSnippetWithoutKind = -1103;     // a snippet without a kind, or of one snippets do not allow
inline constexpr int kProjectFileUnwritable = -1104;  // the project file cannot be written

// The library list: a listed library, or the configuration file, cannot be read. The number
// and its text are the shared ones of a file that cannot be read.
inline constexpr int kFileUnreadable = -203;

// The key memory's self-test.
inline constexpr int kMemoryProbeNotRead = -10001;  // the probe value does not read back
inline constexpr int kMemoryNotRestored = -10002;   // the old value does not read back

inline constexpr int kNoFileToConvert = -10004;
inline constexpr int kCustomKeyUnread = -10005;
inline constexpr int kClockKeyNeverSet = -10006;   // tried with the factory passwords instead
inline constexpr int kPasswordUnread = -10007;     // the one text without its code

// Key codes: 8 hexadecimal digits each.
inline constexpr int kKeyCodeLength = -10009;
inline constexpr int kKeyCodeNotHex = -10010;

inline constexpr int kEncipherFailed = -10012;
inline constexpr int kDecipherFailed = -10013;
inline constexpr int kMemoryVerifyFailed = -10014;

inline constexpr int kRunFromCdRom = -10018;  // the program folder lies on a CD-ROM

// Installing and registering the listed libraries.
inline constexpr int kLibraryNotLoaded = -10022;
inline constexpr int kNoRegisterEntry = -10023;  // the library has no DllRegisterServer
inline constexpr int kLibraryMissing = -10025;
inline constexpr int kLibraryNotCopied = -10026;

inline constexpr int kSegmentCountMismatch = -10027;  // segment list and value list differ in length
inline constexpr int kSetPastJavaReach = -10028;      // a Java set would start past the binding's 16 bits

// Keys not found.
inline constexpr int kNoModelKey = -10092;   // no user key of keytool's model
inline constexpr int kNoMasterKey = -10192;  // no master key answers with its version
inline constexpr int kNoKeyFound = -10292;   // no key at all

}  // namespace keytool
