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

/* User-key memory (512 bytes). Address arguments count by their low 16 bits, signed
 * (65536 is address 0, 65535 is -1); byte exports reach 0-511, string exports 0-510. A
 * required pointer that is null gives -46. */
int BReadEx(int addr, unsigned char* out, const char* KeyPath);
int BWriteEx(int value, int addr, const char* KeyPath);       /* writes value's low 8 bits */
int BRead(unsigned char* out, int addr);                      /* first key found */
int BWrite(int value, int addr);                              /* first key found */
/* out holds len + 1 bytes: the non-zero bytes of addr .. addr + len - 1, terminated. */
int ReadString(char* out, int addr, int len, const char* KeyPath);
/* Returns the text's length on success. */
int WriteString(const char* text, int addr, const char* KeyPath);
/* The four bytes after the status byte of the key's current answer. */
int IsShare(unsigned char* A, unsigned char* B, unsigned char* C, unsigned char* D,
            const char* KeyPath);

#ifdef __cplusplus
}
#endif

#endif
