/*
 * Lets the LAN server run the library's functions through one abstract interface. LibraryExports
 * overrides the ServedExports methods with calls that pass the arguments on in the same order and
 * hand back the callee's code, so null checks, cutting of values and the choice of key stay with
 * the functions called. The calls go to global exports, apart from the three decipher walks, which
 * go to functions of namespace qorv_ex. The adapter has no data members, and
 * served_library_exports hands out one shared instance of it.
 */
#include "served_library_exports.h"

#include "key_file_walks.h"
#include "qorv_ex.h"

namespace qorv_ex {

namespace {

// The leading :: or qorv_ex:: in the bodies is needed: a member has the same name as its target
// and hides it, so an unqualified call would make the method call itself without end.
class LibraryExports final : public lan::ServedExports {
 public:
  int FindPort(int index, char* path) override { return ::FindPort(index, path); }
  int GetIDVersionEx(std::int32_t* id, std::int32_t* version, const char* key_path) override {
    return ::GetIDVersionEx(id, version, key_path);
  }
  int GetVersion_2(std::int32_t* type, const char* key_path) override { return ::GetVersion_2(type, key_path); }
  int e_Ini(const char* key_path) override { return ::e_Ini(key_path); }
  // Returns nothing, unlike the other methods. It sets the process-wide decode key, so it also
  // changes how later Cal and Cal_2 runs in this process decipher their sets.
  void SetAuth(const char* h1, const char* h2) override { ::SetAuth(h1, h2); }
  // Takes no key path: a local run uses an empty one, as Calculate does. The bytes a to d are both
  // input and output, and keep their values when nothing ran.
  int Cal(const char* file, std::int32_t offset, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c,
          std::uint8_t* d) override {
    return ::Cal(file, offset, a, b, c, d);
  }
  int Cal_2(const char* file, std::int32_t offset, std::int32_t length, std::uint8_t* a, std::uint8_t* b,
            std::uint8_t* c, std::uint8_t* d, const char* key_path, std::int32_t max_blocks) override {
    return ::Cal_2(file, offset, length, a, b, c, d, key_path, max_blocks);
  }
  int Calculate(const std::uint8_t* block, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c,
                std::uint8_t* d) override {
    return ::Calculate(block, a, b, c, d);
  }
  int CalculateEx(const char* file, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c, std::uint8_t* d,
                  const char* key_path) override {
    return ::CalculateEx(file, a, b, c, d, key_path);
  }
  // length counts the bytes of buffer, of which a local run reads only whole blocks; a null buffer
  // is accepted only when length is 0 or less.
  int CalculateEx_2(const std::uint8_t* buffer, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c, std::uint8_t* d,
                    const char* key_path, std::int32_t length, std::int32_t max_blocks) override {
    return ::CalculateEx_2(buffer, a, b, c, d, key_path, length, max_blocks);
  }
  int CalculateEx_3(const char* file, std::int32_t offset, std::int32_t length, std::uint8_t* a, std::uint8_t* b,
                    std::uint8_t* c, std::uint8_t* d, const char* key_path, std::int32_t max_blocks) override {
    return ::CalculateEx_3(file, offset, length, a, b, c, d, key_path, max_blocks);
  }
  int BReadEx(int address, std::uint8_t* out, const char* key_path) override {
    return ::BReadEx(address, out, key_path);
  }
  // A local write keeps the low 8 bits of value and the low 16 bits of address, so a value of 261
  // writes 5.
  int BWriteEx(int value, int address, const char* key_path) override { return ::BWriteEx(value, address, key_path); }
  int ReadString(char* out, int address, int length, const char* key_path) override {
    return ::ReadString(out, address, length, key_path);
  }
  int WriteString(const char* text, int address, const char* key_path) override {
    return ::WriteString(text, address, key_path);
  }
  int IsShare(std::uint8_t* a, std::uint8_t* b, std::uint8_t* c, std::uint8_t* d, const char* key_path) override {
    return ::IsShare(a, b, c, d, key_path);
  }
  int NT_BReadEx(std::uint8_t* out, int address, int length, const char* h1, const char* h2,
                 const char* key_path) override {
    return ::NT_BReadEx(out, address, length, h1, h2, key_path);
  }
  int NT_BWriteEx(const std::uint8_t* data, int address, int length, const char* h1, const char* h2,
                  const char* key_path) override {
    return ::NT_BWriteEx(data, address, length, h1, h2, key_path);
  }
  int NT_ReadString(char* out, int address, int length, const char* h1, const char* h2, const char* key_path) override {
    return ::NT_ReadString(out, address, length, h1, h2, key_path);
  }
  // A local success returns the number of bytes written, so a caller must not take a nonzero
  // result as a failure by itself.
  int NT_WriteString(const char* text, int address, const char* h1, const char* h2, const char* key_path) override {
    return ::NT_WriteString(text, address, h1, h2, key_path);
  }
  // The halves of the old password come first, then those of the new one; all share one type, so a
  // swapped pair would still compile.
  int SetWritePassword(const char* old1, const char* old2, const char* new1, const char* new2,
                       const char* key_path) override {
    return ::SetWritePassword(old1, old2, new1, new2, key_path);
  }
  int SetReadPassword(const char* old1, const char* old2, const char* new1, const char* new2,
                      const char* key_path) override {
    return ::SetReadPassword(old1, old2, new1, new2, key_path);
  }
  int E_Dec(const std::uint8_t* key, const std::uint8_t* in, std::uint8_t* out) override {
    return ::E_Dec(key, in, out);
  }
  int E_Dec_2(const char* h1, const char* h2, const std::uint8_t* in, std::uint8_t* out) override {
    return ::E_Dec_2(h1, h2, in, out);
  }
  int E_Dec_7(const char* h1, const char* h2, const std::uint8_t* in, int length, std::uint8_t* out,
              const char* key_path) override {
    return ::E_Dec_7(h1, h2, in, length, out, key_path);
  }
  int E_Ex_3(const char* h1, const char* h2, const char* in_file, const char* out_file, const char* key_path) override {
    return ::E_Ex_3(h1, h2, in_file, out_file, key_path);
  }
  int E_Ex_4(int slot, const char* in_file, const char* out_file, const char* key_path) override {
    return ::E_Ex_4(slot, in_file, out_file, key_path);
  }
  int decipher_key_file_names(const char* h1, const char* h2, const std::vector<std::string>& names) override {
    return qorv_ex::decipher_key_file_names(h1, h2, names);
  }
  int decipher_key_folder_by_codes(const char* h1, const char* h2, const std::string& folder, const char* key_path,
                                   const keyaccess::KeyFileFilter& admit) override {
    return qorv_ex::decipher_key_folder_by_codes(h1, h2, folder, key_path, admit);
  }
  int decipher_key_folder_by_slot(int slot, const std::string& folder, const char* key_path,
                                  const keyaccess::KeyFileFilter& admit) override {
    return qorv_ex::decipher_key_folder_by_slot(slot, folder, key_path, admit);
  }
  // Has no key path because a local run takes the first key found; out needs room for the result
  // and its terminator.
  int CalText(const char* file, char* out) override { return ::CalText(file, out); }
  int CalText_2(const char* text, const char* file, char* out) override { return ::CalText_2(text, file, out); }
};

}  // namespace

// The instance is built once, on the first call, even when several threads arrive together.
// Callers get a reference to a static object and must not delete it.
lan::ServedExports& served_library_exports() {
  static LibraryExports exports;
  return exports;
}

}  // namespace qorv_ex
