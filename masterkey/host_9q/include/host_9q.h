/* The compiler library (libhost_9q.so): instruction-set texts compiled into two-byte codes
 * and enciphered by the master key under a custom key (k1, k2: the two key codes, each the
 * value of its 8 hexadecimal digits). The master key is reached through libNT_KEYLINK.so,
 * loaded by name from this library's folder at each master-key call. Results are 0 or a
 * negative code: compiler codes -3 to -975 (get_errormessage gives their texts), -92 to -95
 * from the master key, -46 for a missing pointer or an empty text to check. */
#ifndef HOST_9Q_H
#define HOST_9Q_H

#include <stdint.h>

#ifdef __cplusplus
/* Placeholders that programs built against the library may still name. */
class __attribute__((visibility("default"))) CHost_9q {
 public:
  CHost_9q();
  CHost_9q(const CHost_9q&) = default;
  CHost_9q& operator=(const CHost_9q&);
};

extern "C" {
#endif

/* The master key's identity: version 17 for a master key. */
int uGetIDVersion(int32_t* id, int32_t* version);
/* Bytes that the text compiles into: 16 per 8 statements begun, 0 for an empty text. */
int mycount(const char* text);
/* 0, or the first failing statement's code with its number (from 1) in errLine. */
int CheckExpress(const char* text, int32_t* errLine);
/* At most 8 statements (else -20) into one enciphered 16-byte block in out. */
int Enc_UseCode(const char* text, int32_t k1, int32_t k2, uint8_t* out);
/* Any number of statements into len & 0xFF enciphered bytes in out (mycount(text) of them
 * suit); a compiler error puts its statement number in errLine; -98 for an empty text. */
int Enc_UseCodeEx(const char* text, int32_t k1, int32_t k2, uint8_t* out, int32_t len, int32_t* errLine);
/* The message of a compiler code into buf (57 bytes hold every message). */
int get_errormessage(const int32_t* code, char* buf);

int fnHost_9q(void); /* returns 42 */
extern int nHost_9q;

#ifdef __cplusplus
}
#endif

#endif
