// What the LAN server runs for a peer: the key-access library's exports that requests name,
// as the library hands them to the server when it starts one. The library implements it
// over its exports; tests and fuzzers may give a fake. Arguments and results are those of
// the exports of the same names.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "keycore/key_files.h"

namespace qorv_ex::lan {

class ServedExports {
 public:
  virtual ~ServedExports() = default;

  // Discovery and identity.
  virtual int FindPort(int index, char* path) = 0;
  virtual int GetIDVersionEx(std::int32_t* id, std::int32_t* version, const char* key_path) = 0;
  virtual int GetVersion_2(std::int32_t* type, const char* key_path) = 0;

  // Decode key and runs.
  virtual int e_Ini(const char* key_path) = 0;
  virtual void SetAuth(const char* h1, const char* h2) = 0;
  virtual int Cal(const char* file, std::int32_t offset, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c,
                  std::uint8_t* d) = 0;
  virtual int Cal_2(const char* file, std::int32_t offset, std::int32_t length, std::uint8_t* a, std::uint8_t* b,
                    std::uint8_t* c, std::uint8_t* d, const char* key_path, std::int32_t max_blocks) = 0;
  virtual int Calculate(const std::uint8_t* block, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c,
                        std::uint8_t* d) = 0;
  virtual int CalculateEx(const char* file, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c, std::uint8_t* d,
                          const char* key_path) = 0;
  virtual int CalculateEx_2(const std::uint8_t* buffer, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c,
                            std::uint8_t* d, const char* key_path, std::int32_t length, std::int32_t max_blocks) = 0;
  virtual int CalculateEx_3(const char* file, std::int32_t offset, std::int32_t length, std::uint8_t* a,
                            std::uint8_t* b, std::uint8_t* c, std::uint8_t* d, const char* key_path,
                            std::int32_t max_blocks) = 0;

  // User-key memory.
  virtual int BReadEx(int address, std::uint8_t* out, const char* key_path) = 0;
  virtual int BWriteEx(int value, int address, const char* key_path) = 0;
  virtual int ReadString(char* out, int address, int length, const char* key_path) = 0;
  virtual int WriteString(const char* text, int address, const char* key_path) = 0;
  virtual int IsShare(std::uint8_t* a, std::uint8_t* b, std::uint8_t* c, std::uint8_t* d, const char* key_path) = 0;

  // Protected area.
  virtual int NT_BReadEx(std::uint8_t* out, int address, int length, const char* h1, const char* h2,
                         const char* key_path) = 0;
  virtual int NT_BWriteEx(const std::uint8_t* data, int address, int length, const char* h1, const char* h2,
                          const char* key_path) = 0;
  virtual int NT_ReadString(char* out, int address, int length, const char* h1, const char* h2,
                            const char* key_path) = 0;
  virtual int NT_WriteString(const char* text, int address, const char* h1, const char* h2, const char* key_path) = 0;
  virtual int SetWritePassword(const char* old1, const char* old2, const char* new1, const char* new2,
                               const char* key_path) = 0;
  virtual int SetReadPassword(const char* old1, const char* old2, const char* new1, const char* new2,
                              const char* key_path) = 0;

  // In-key deciphering of data and files.
  virtual int E_Dec(const std::uint8_t* key, const std::uint8_t* in, std::uint8_t* out) = 0;
  virtual int E_Dec_2(const char* h1, const char* h2, const std::uint8_t* in, std::uint8_t* out) = 0;
  virtual int E_Dec_7(const char* h1, const char* h2, const std::uint8_t* in, int length, std::uint8_t* out,
                      const char* key_path) = 0;
  virtual int E_Ex_3(const char* h1, const char* h2, const char* in_file, const char* out_file,
                     const char* key_path) = 0;
  virtual int E_Ex_4(int slot, const char* in_file, const char* out_file, const char* key_path) = 0;

  // Key files once their names are confined: E_Dec_3 on names as the platform takes them
  // (on the first key found), and E_Ex_1 and E_Ex_2 on a folder, whose walk admit chooses.
  virtual int decipher_key_file_names(const char* h1, const char* h2, const std::vector<std::string>& names) = 0;
  virtual int decipher_key_folder_by_codes(const char* h1, const char* h2, const std::string& folder,
                                           const char* key_path, const keyaccess::KeyFileFilter& admit) = 0;
  virtual int decipher_key_folder_by_slot(int slot, const std::string& folder, const char* key_path,
                                          const keyaccess::KeyFileFilter& admit) = 0;

  // Text runs.
  virtual int CalText(const char* file, char* out) = 0;
  virtual int CalText_2(const char* text, const char* file, char* out) = 0;
};

}  // namespace qorv_ex::lan
