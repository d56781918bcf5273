/* The master-key library (libNT_KEYLINK.so): the only code that talks to the master key.
 * Callers that load it hold the master-key lock around each call. Results are 0 or a
 * negative code: -92 no master key (or it cannot be opened), -93 sending failed, -94
 * receiving failed, -95 the key refused the command, -46 a missing pointer. A failing call
 * writes no output. */
#ifndef NT_KEYLINK_H
#define NT_KEYLINK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens nothing: every command opens and closes the key itself. Returns 0. */
int NT_uOpenDevice(void);
/* The first master key's identity: version 17 for a master key. */
int NT_uGetIDVersion(int32_t* id, int32_t* version);
/* Enciphers the 8 bytes at data in place under the custom key (k1, k2). */
int NT_Enc_UseCode(int32_t k1, int32_t k2, uint8_t* data);

#ifdef __cplusplus
}
#endif

#endif
