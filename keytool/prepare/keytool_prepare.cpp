// Prepares a new installation of keytool: creates the two database files, owner-only and
// with their tables, in the given folder unless they are there already.
#include <cstdio>
#include <string>

#include "keytool/key_database.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: keytool_prepare <program folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (folder.empty() || folder.back() != '/') folder += '/';
  std::string error;
  if (!keytool::PrepareCustomKeyDatabase(folder + keytool::kCustomKeyDbName, error) ||
      !keytool::PrepareKeyTimerDatabase(folder + keytool::kKeyTimerDbName, error)) {
    std::fprintf(stderr, "keytool_prepare: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
