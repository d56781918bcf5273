// Options of our own for a libFuzzer target, added in LLVMFuzzerInitialize (which may change
// the command line before libFuzzer reads it), each only when the command line does not
// give it.
#pragma once
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace lanfuzz {

// options: "-name=value" texts.
inline void add_default_options(int* argc, char*** argv, std::initializer_list<std::string> options) {
  static std::vector<std::string> added;
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  for (const std::string& option : options) {
    const std::string name = option.substr(0, option.find('=') + 1);
    bool given = false;
    for (int i = 1; i < *argc; ++i) given = given || std::strncmp((*argv)[i], name.c_str(), name.size()) == 0;
    if (!given) added.push_back(option);
  }
  for (std::string& option : added) args.push_back(option.data());
  *argc = int(args.size());
  args.push_back(nullptr);
  *argv = args.data();
}

}  // namespace lanfuzz
