// Any bytes as a project file (.zpr). The reader takes every whole record and nothing
// more, and what it makes of a record is written back as a record that reads the same.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "keytool/project_file.h"
#include "testsupport/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = testsupport::fuzz_scratch_folder("project_file_fuzzer") + "fuzz.zpr";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  const auto records = keytool::ReadProjectFile(file);
  if (!records || records->size() != size / keytool::kRecordSize) std::abort();
  for (const auto& record : *records) {
    const auto bytes = keytool::EncodeRecord(record);
    if (!(keytool::DecodeRecord(bytes.data()) == record)) std::abort();
  }
  return 0;
}
