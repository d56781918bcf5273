/* What both key-access libraries (libqorv_Ex_new.so and libqorv_Ex3.so) export alike:
 * AES-128 with its text forms, the computer's disk and volume identity, and byte and bit
 * helpers for languages without unsigned bytes or bit rotation. None of them takes a lock,
 * touches a key or is forwarded over the LAN. Included by qorv_ex.h and qorv_ex3.h. */
#ifndef QORV_EX_COMMON_H
#define QORV_EX_COMMON_H

#ifdef __cplusplus
/* A class without data that programs built against the libraries may still name. */
class __attribute__((visibility("default"))) CQorv_Ex {
 public:
  CQorv_Ex();
  CQorv_Ex(const CQorv_Ex&) = default;
  CQorv_Ex& operator=(const CQorv_Ex&);
};

extern "C" {
#endif

/* AES-128 in ECB mode under the first 16 bytes at key, taken as they stand. The enciphered
 * form of N bytes is N rounded up to whole 16-byte blocks, then N as 4 bytes little-endian:
 * GetNeedLen(N) bytes in all. The hexadecimal form writes two lower-case digits per byte. */
int Encrypt(const char* text, unsigned char* out, const char* key);  /* returns 1 */
int Encrypt_2(const unsigned char* in, int len, unsigned char* out, const char* key); /* 1 */
/* hexOut holds 2 * GetLenByString(text) + 1 bytes. Returns 1. */
int Encrypt_3(const char* text, char* hexOut, const char* key);
/* out holds totalLen - 3 bytes: the plain bytes, then a terminating zero. Returns 1. */
int Decrypt(const unsigned char* in, int totalLen, char* out, const char* key);
/* As Decrypt without the terminating zero; returns the plain length. */
int Decrypt_2(const unsigned char* in, int totalLen, unsigned char* out, const char* key);
int Decrypt_3(const char* hexText, char* out, const char* key); /* returns 1 */
int GetNeedLen(int n);
int GetLenByString(const char* text);
/* out holds 2 * len + 1 bytes. Returns 0, or len when len is below 1 (out is then empty). */
int ByteArrayToString(const unsigned char* bytes, char* out, int len);
/* Two characters per byte, 0-9 and A-F in either case; returns the value of the last pair. */
int StringToByteArray(const char* hexText, unsigned char* out);

/* Identities of the computer. */
int getHardDriveID(char* out); /* out: 256 bytes; 1 when a disk serial was found */
int GetLogicID(char* out);     /* out: 9 bytes; non-zero when the volume query succeeded */
/* out: 16 bytes, not terminated when the identity has 16 characters or more. */
int GetUID(char* out);

/* Byte and bit helpers; where an argument is a byte only its low 8 bits count. */
void LongToByte(int v, unsigned char* b0, unsigned char* b1, unsigned char* b2, unsigned char* b3);
int ByteToLong(int b0, int b1, int b2, int b3);
int c_lmove(int v, int n); /* rotation within 8 bits */
int c_rmove(int v, int n);
int b_and(int a, int b);
int b_or(int a, int b);
int b_xor(int a, int b);
int lmove(int v, int n); /* shift within 8 bits */
int rmove(int v, int n);
int itos_2(int a, int b, char* out); /* out[0] = a, out[1] = b, no terminator */
int stoi_2(const char* text, unsigned char* o1, unsigned char* o2);

#ifdef __cplusplus
}
#endif

#endif
