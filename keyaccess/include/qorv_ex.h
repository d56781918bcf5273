/* The key-access library (libqorv_Ex_new.so, also libqorv_ex.so): user keys, their memory,
 * in-key deciphering and compiled-set runs. Every function returns 0 or a negative code
 * unless it says otherwise. KeyPath arguments are device paths of at most 259 characters
 * in a 260-byte buffer; the empty text selects the first user key found. */
#ifndef QORV_EX_H
#define QORV_EX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Key discovery and identity. */
int FindPort(int index, char* path);
int GetIDVersionEx(int32_t* id, int32_t* version, const char* KeyPath);
int GetIDVersion(int32_t* id, int32_t* version);
int GetVersion_2(int32_t* type, const char* KeyPath);

/* Stored decode key: loaded from the key's memory bytes 0-7, or set from two hexadecimal
 * texts; compiled sets are deciphered under it. */
int e_Ini(const char* KeyPath);
void SetAuth(const char* h1, const char* h2);

/* Runs of instruction blocks. A, B, C, D are the four registers, read before and written
 * after the run. File names are absolute or lie in the program's folder. offset and length
 * count bytes; maxBlocks 0 sets no limit on block runs. */
int Cal(const char* file, int32_t offset, uint8_t* A, uint8_t* B, uint8_t* C, uint8_t* D);
int Cal_2(const char* file, int32_t offset, int32_t length, uint8_t* A, uint8_t* B, uint8_t* C,
          uint8_t* D, const char* KeyPath, int32_t maxBlocks);
int Calculate(const uint8_t* block, uint8_t* A, uint8_t* B, uint8_t* C, uint8_t* D);
int Calculate_2(const char* file, uint8_t* A, uint8_t* B, uint8_t* C, uint8_t* D);
int CalculateEx(const char* file, uint8_t* A, uint8_t* B, uint8_t* C, uint8_t* D,
                const char* KeyPath);
int CalculateEx_2(const uint8_t* buffer, uint8_t* A, uint8_t* B, uint8_t* C, uint8_t* D,
                  const char* KeyPath, int32_t length, int32_t maxBlocks);
int CalculateEx_3(const char* file, int32_t offset, int32_t length, uint8_t* A, uint8_t* B,
                  uint8_t* C, uint8_t* D, const char* KeyPath, int32_t maxBlocks);

#ifdef __cplusplus
}
#endif

#endif
