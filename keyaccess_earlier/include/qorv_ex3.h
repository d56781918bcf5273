/* The earlier key-access library (libqorv_Ex3.so). Every key operation goes through the
 * device library NT_KEYDRV3, loaded by name at each call. Results are 0 or a negative code
 * unless a function says otherwise: -160 NT_KEYDRV3 or one of its entries is missing (-82
 * for ReadString and WriteString); -47 a data-area range outside offsets 0 to 485, a
 * negative offset or length, or a missing buffer; -77 a key slot outside 0 to 59, the slots
 * whose key lies in the data area; any other code is the device library's, passed on.
 * KeyPath: a key path from FindPort, the empty text for the first key found. h1, h2: a
 * password or cipher key as two hexadecimal texts. Offsets and lengths count by their low
 * 16 bits, as signed values. The AES, disk-identity and byte helpers of qorv_ex_common.h
 * are the same as those of qorv_Ex_new. */
#ifndef QORV_EX3_H
#define QORV_EX3_H

#include <stdint.h>

#include "qorv_ex_common.h"

#if defined(QORV_EX3_BUILD)
#define QORV_EX3_API __attribute__((visibility("default")))
#else
#define QORV_EX3_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Identity and pass-through. */
QORV_EX3_API int FindPort(int index, char* keyPath /* 260 bytes */);
QORV_EX3_API int GetIDVersionEx(int32_t* id, int32_t* version, const char* KeyPath);
QORV_EX3_API int GetIDVersion(int32_t* id, int32_t* version);
QORV_EX3_API int GetVersion_2(int32_t* type, const char* KeyPath);
QORV_EX3_API int LOCKVersion(int a, int b);
QORV_EX3_API int GetHidGuid(unsigned char* guid /* 16 bytes */); /* 1, or 0 on failure */
QORV_EX3_API int EnableHook(int value);
QORV_EX3_API int DisableHook(void);

/* Status byte and lamps. */
QORV_EX3_API int ReadStatus(unsigned char* status, const char* KeyPath);
QORV_EX3_API int WriteStatus(int status, const char* h1, const char* h2, const char* KeyPath);
QORV_EX3_API int OffLamb(const char* h1, const char* h2, const char* KeyPath);
QORV_EX3_API int SetLamb_1(int on, const char* h1, const char* h2, const char* KeyPath);
QORV_EX3_API int SetLamb_2(int on, const char* h1, const char* h2, const char* KeyPath);
QORV_EX3_API int SetLamb_3(int on, const char* h1, const char* h2, const char* KeyPath);
QORV_EX3_API int SetLamb_4(int on, const char* h1, const char* h2, const char* KeyPath);
QORV_EX3_API int SetLamb_5(int on, const char* h1, const char* h2, const char* KeyPath);
QORV_EX3_API int SetLamb_6(int on, const char* h1, const char* h2, const char* KeyPath);
QORV_EX3_API int SetLamb_7(int on, const char* h1, const char* h2, const char* KeyPath);
QORV_EX3_API int SetLamb_8(int on, const char* h1, const char* h2, const char* KeyPath);
/* 0 or 1: the lamp's bit; 1 also when the status byte cannot be read. */
QORV_EX3_API int GetLamb_1(const char* KeyPath);
QORV_EX3_API int GetLamb_2(const char* KeyPath);
QORV_EX3_API int GetLamb_3(const char* KeyPath);
QORV_EX3_API int GetLamb_4(const char* KeyPath);
QORV_EX3_API int GetLamb_5(const char* KeyPath);
QORV_EX3_API int GetLamb_6(const char* KeyPath);
QORV_EX3_API int GetLamb_7(const char* KeyPath);
QORV_EX3_API int GetLamb_8(const char* KeyPath);

/* Passwords: old1, old2 is the current write password. */
QORV_EX3_API int ChangeOffLambPwd(const char* old1, const char* old2, const char* new1, const char* new2,
                                  const char* KeyPath);
QORV_EX3_API int ChangeReadPwd(const char* old1, const char* old2, const char* new1, const char* new2,
                               const char* KeyPath);
QORV_EX3_API int ChangeWritePwd(const char* old1, const char* old2, const char* new1, const char* new2,
                                const char* KeyPath);

/* Data area. */
QORV_EX3_API int BReadEx(int offset, int length, unsigned char* buffer, const char* h1, const char* h2,
                         const char* KeyPath);
QORV_EX3_API int BWriteEx(const unsigned char* buffer, int offset, int length, const char* h1, const char* h2,
                          const char* KeyPath);
QORV_EX3_API int BRead(unsigned char* buffer, int offset, int length, const char* h1, const char* h2);
QORV_EX3_API int BWrite(const unsigned char* buffer, int offset, int length, const char* h1, const char* h2);
/* text receives length + 1 bytes at most. */
QORV_EX3_API int ReadString(char* text, int offset, int length, const char* h1, const char* h2,
                            const char* KeyPath);
/* The text's length, or a negative code. */
QORV_EX3_API int WriteString(const char* text, int offset, const char* h1, const char* h2, const char* KeyPath);

/* Decode key: e_Ini reads it from data offsets 0 to 7 with the data-area password. */
QORV_EX3_API int e_Ini(const char* h1, const char* h2, const char* KeyPath);
QORV_EX3_API void SetAuth(const char* h1, const char* h2);

/* Runs of compiled sets (deciphered under the decode key) and of plain blocks. Relative file
 * names lie in the folder of the program. A, B, C, D: the four one-byte registers. */
QORV_EX3_API int Cal(const char* fileName, int32_t offset, uint8_t* A, uint8_t* B, uint8_t* C, uint8_t* D);
QORV_EX3_API int Cal_2(const char* fileName, int32_t offset, int32_t length, uint8_t* A, uint8_t* B, uint8_t* C,
                       uint8_t* D, const char* KeyPath, int32_t maxBlocks);
QORV_EX3_API int Calculate(const uint8_t* block, uint8_t* A, uint8_t* B, uint8_t* C, uint8_t* D);
QORV_EX3_API int Calculate_2(const char* fileName, uint8_t* A, uint8_t* B, uint8_t* C, uint8_t* D);
QORV_EX3_API int CalculateEx(const char* fileName, uint8_t* A, uint8_t* B, uint8_t* C, uint8_t* D,
                             const char* KeyPath);
QORV_EX3_API int CalculateEx_2(const uint8_t* buffer, uint8_t* A, uint8_t* B, uint8_t* C, uint8_t* D,
                               const char* KeyPath, int32_t length, int32_t maxBlocks);
QORV_EX3_API int CalculateEx_3(const char* fileName, int32_t offset, int32_t length, uint8_t* A, uint8_t* B,
                               uint8_t* C, uint8_t* D, const char* KeyPath, int32_t maxBlocks);

/* Text runs on the first key found: the plain block at the head of the file once per character. */
QORV_EX3_API int CalText(const char* fileName, char* text /* 260 bytes hold every result */);
QORV_EX3_API int CalText_2(const char* text, const char* fileName, char* out /* 260 bytes */);

/* In-key deciphering, 8 bytes at a time. E_Dec uses the first 8 bytes of its 16-byte key;
 * h1, h2 of E_Dec_2 to E_Ex_3 are the cipher key; those of E_Ex_4 the data-area password,
 * with which the key of the slot (data offsets 8 x slot to 8 x slot + 7) is read. Outputs are
 * created anew, but an existing read-only output is not replaced (-206). */
QORV_EX3_API int E_Dec(const unsigned char* key, const unsigned char* in /* 16 */, unsigned char* out /* 16 */);
QORV_EX3_API int E_Dec_2(const char* h1, const char* h2, const unsigned char* in, unsigned char* out);
QORV_EX3_API int E_Dec_6(const char* h1, const char* h2, const unsigned char* in, unsigned char* out,
                         const char* KeyPath);
QORV_EX3_API int E_Dec_7(const char* h1, const char* h2, const unsigned char* in, int len, unsigned char* out,
                         const char* KeyPath);
QORV_EX3_API int E_Ex_3(const char* h1, const char* h2, const char* inFile, const char* outFile, const char* KeyPath);
QORV_EX3_API int E_Ex_4(int slot, const char* inFile, const char* outFile, const char* h1, const char* h2,
                        const char* KeyPath);

/* Key files (.9q, .9t, .9p) deciphered beside themselves into .qqq, .ttt, .ppp; a read-only
 * output is not replaced (-201). h1, h2: the cipher key, or for E_Ex_2 and E_Dec_5 the
 * data-area password of the slot. An empty folder name is the program's folder. */
QORV_EX3_API int E_Dec_3(const char* h1, const char* h2, const char* list /* names separated by "/" */);
QORV_EX3_API int E_Ex_1(const char* h1, const char* h2, const char* folder, const char* KeyPath);
QORV_EX3_API int E_Dec_4(const char* h1, const char* h2, const char* folder);
QORV_EX3_API int E_Ex_2(int slot, const char* folder, const char* h1, const char* h2, const char* KeyPath);
QORV_EX3_API int E_Dec_5(int slot, const char* h1, const char* h2, const char* folder);

#ifdef __cplusplus
}
#endif

#endif
