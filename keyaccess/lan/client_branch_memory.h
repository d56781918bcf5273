// The client branch of the memory, protected-area, deciphering, key-file and text-run
// exports: with the client flag set (client_active()), each export hands its arguments here
// instead of touching a key. Each returns the request exchange's code when that fails, else
// the reply's result; outputs are written only from a reply that arrived. The key path
// never travels: the server uses the key it serves.
#pragma once
#include <cstdint>

namespace qorv_ex::lan {

// User-key memory.
int forward_b_read_ex(int address, std::uint8_t* value);
int forward_b_write_ex(int value, int address);
int forward_read_string(char* out, int address, int length);
int forward_write_string(const char* text, int address);
int forward_is_share(std::uint8_t* a, std::uint8_t* b, std::uint8_t* c, std::uint8_t* d);

// Protected area; the password change carries the address of the password it changes.
int forward_nt_b_read_ex(std::uint8_t* out, int address, int length, const char* h1, const char* h2);
int forward_nt_b_write_ex(const std::uint8_t* data, int address, int length, const char* h1,
                          const char* h2);
int forward_nt_read_string(char* out, int address, int length, const char* h1, const char* h2);
int forward_nt_write_string(const char* text, int address, const char* h1, const char* h2);
int forward_set_key_password(const char* old1, const char* old2, const char* new1,
                             const char* new2, int password_address);

// Deciphering of data and files (E_Dec_6 sends the request of E_Dec_2). E_Dec_7's in and
// out may be null when length is below 8.
int forward_e_dec(const std::uint8_t* key, const std::uint8_t* in, std::uint8_t* out);
int forward_e_dec_2(const char* h1, const char* h2, const std::uint8_t* in, std::uint8_t* out);
int forward_e_dec_7(const char* h1, const char* h2, const std::uint8_t* in, int length,
                    std::uint8_t* out);
int forward_e_ex_3(const char* h1, const char* h2, const char* in_file, const char* out_file);
int forward_e_ex_4(int slot, const char* in_file, const char* out_file);

// Key files and folders (E_Dec_4 and E_Dec_5 go through E_Ex_1 and E_Ex_2).
int forward_e_dec_3(const char* h1, const char* h2, const char* list);
int forward_e_ex_1(const char* h1, const char* h2, const char* folder);
int forward_e_ex_2(int slot, const char* folder);

// Text runs; out receives at most 260 bytes with the terminator.
int forward_cal_text(const char* file, char* out);
int forward_cal_text_2(const char* text, const char* file, char* out);

}  // namespace qorv_ex::lan
