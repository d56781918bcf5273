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

#ifdef __cplusplus
}
#endif

#endif
