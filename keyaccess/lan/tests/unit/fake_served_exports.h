// A ServedExports that runs nothing: it notes each call (with the key path or file name it
// got) and answers GetIDVersionEx and CalculateEx with values of its own.
#pragma once
#include <string>
#include <vector>

#include "lan/served_exports.h"

namespace qorv_ex::lan::fakes {

// Lets a test see which export a request reached, and in what order, without a key or files. Calls
// are added to `seen` with no lock, so when another thread makes them, read it only after that
// thread is done.
class FakeServedExports final : public ServedExports {
 public:
  struct Call {
    std::string name;
    // Empty for every other call, so a test can tell only that those were made, not with what.
    std::string argument;  // the key path, or the file name of CalculateEx
  };
  // In call order, and never cleared here; a test that reuses the object has to clear it or count
  // from where it was.
  std::vector<Call> seen;
  // Four different bytes, so a reply with its bytes in the wrong order shows: low byte first it
  // reads 4, 3, 2, 1. Being public, it can be changed before a call.
  std::int32_t id = 0x01020304;
  std::int32_t version = 16;

  int GetIDVersionEx(std::int32_t* id_out, std::int32_t* version_out, const char* key_path) override {
    // Copied into a std::string, so the path must not be null; the same holds for the file name in
    // CalculateEx.
    seen.push_back({"GetIDVersionEx", key_path});
    *id_out = id;
    *version_out = version;
    return 0;
  }
  // Each register one more than it was.
  int CalculateEx(const char* file, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c, std::uint8_t* d,
                  const char*) override {
    seen.push_back({"CalculateEx", file});
    // Changed in place, so 1, 2, 3, 4 come back as 2, 3, 4, 5, which shows that the registers
    // travelled both ways. 255 wraps to 0.
    for (std::uint8_t* r : {a, b, c, d}) ++*r;
    return 0;
  }
  // Like the other overrides that go through called, this reports success but leaves its output
  // untouched; the caller finds in the buffer what it put there.
  int FindPort(int, char*) override { return called("FindPort"); }
  int GetVersion_2(std::int32_t*, const char*) override { return called("GetVersion_2"); }
  int e_Ini(const char*) override { return called("e_Ini"); }
  // Returns nothing, so it cannot end in called and adds its own entry, leaving both texts out of
  // it.
  void SetAuth(const char*, const char*) override { seen.push_back({"SetAuth", ""}); }
  int Cal(const char*, std::int32_t, std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*) override {
    return called("Cal");
  }
  // The registers stay as they were here, unlike in CalculateEx, so equal values in a reply are
  // expected.
  int Cal_2(const char*, std::int32_t, std::int32_t, std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*,
            const char*, std::int32_t) override {
    return called("Cal_2");
  }
  int Calculate(const std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*) override {
    return called("Calculate");
  }
  int CalculateEx_2(const std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*, const char*,
                    std::int32_t, std::int32_t) override {
    return called("CalculateEx_2");
  }
  int CalculateEx_3(const char*, std::int32_t, std::int32_t, std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*,
                    const char*, std::int32_t) override {
    return called("CalculateEx_3");
  }
  int BReadEx(int, std::uint8_t*, const char*) override { return called("BReadEx"); }
  int BWriteEx(int, int, const char*) override { return called("BWriteEx"); }
  // No terminator is written either, so the buffer must hold a valid string beforehand if it is
  // read as one.
  int ReadString(char*, int, int, const char*) override { return called("ReadString"); }
  int WriteString(const char*, int, const char*) override { return called("WriteString"); }
  int IsShare(std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*, const char*) override {
    return called("IsShare");
  }
  int NT_BReadEx(std::uint8_t*, int, int, const char*, const char*, const char*) override {
    return called("NT_BReadEx");
  }
  int NT_BWriteEx(const std::uint8_t*, int, int, const char*, const char*, const char*) override {
    return called("NT_BWriteEx");
  }
  int NT_ReadString(char*, int, int, const char*, const char*, const char*) override { return called("NT_ReadString"); }
  int NT_WriteString(const char*, int, const char*, const char*, const char*) override {
    return called("NT_WriteString");
  }
  int SetWritePassword(const char*, const char*, const char*, const char*, const char*) override {
    return called("SetWritePassword");
  }
  int SetReadPassword(const char*, const char*, const char*, const char*, const char*) override {
    return called("SetReadPassword");
  }
  int E_Dec(const std::uint8_t*, const std::uint8_t*, std::uint8_t*) override { return called("E_Dec"); }
  int E_Dec_2(const char*, const char*, const std::uint8_t*, std::uint8_t*) override { return called("E_Dec_2"); }
  int E_Dec_7(const char*, const char*, const std::uint8_t*, int, std::uint8_t*, const char*) override {
    return called("E_Dec_7");
  }
  int E_Ex_3(const char*, const char*, const char*, const char*, const char*) override { return called("E_Ex_3"); }
  int E_Ex_4(int, const char*, const char*, const char*) override { return called("E_Ex_4"); }
  int decipher_key_file_names(const char*, const char*, const std::vector<std::string>&) override {
    return called("decipher_key_file_names");
  }
  // No folder is walked and the filter is never asked, so this cannot show which files a walk
  // would take.
  int decipher_key_folder_by_codes(const char*, const char*, const std::string&, const char*,
                                   const keyaccess::KeyFileFilter&) override {
    return called("decipher_key_folder_by_codes");
  }
  int decipher_key_folder_by_slot(int, const std::string&, const char*, const keyaccess::KeyFileFilter&) override {
    return called("decipher_key_folder_by_slot");
  }
  int CalText(const char*, char*) override { return called("CalText"); }
  int CalText_2(const char*, const char*, char*) override { return called("CalText_2"); }

 private:
  // Notes the call and gives the 0 that the overrides return. The names are typed by hand and must
  // match the method, since tests can compare them as text.
  int called(const char* name) {
    seen.push_back({name, ""});
    return 0;
  }
};

}  // namespace qorv_ex::lan::fakes
