/* The key-access library (libqorv_Ex_new.so, also libqorv_ex.so): user keys, their memory,
 * in-key deciphering and compiled-set runs, LAN key sharing, and the AES, identity and byte
 * helpers of qorv_ex_common.h. Every function returns 0 or a negative code unless it says
 * otherwise. KeyPath arguments are device paths of at most 259 characters in a 260-byte
 * buffer; the empty text selects the first user key found. */
#ifndef QORV_EX_H
#define QORV_EX_H

#include <stdint.h>

#include "qorv_ex_common.h"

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

/* User-key memory (512 bytes). Address arguments count by their low 16 bits, signed
 * (65536 is address 0, 65535 is -1); byte exports reach 0-511, string exports 0-510.
 * Here and below, a required pointer that is null gives -92. */
int BReadEx(int addr, uint8_t* out, const char* KeyPath);
int BWriteEx(int value, int addr, const char* KeyPath); /* writes value's low 8 bits */
int BRead(uint8_t* out, int addr);                      /* first key found */
int BWrite(int value, int addr);                        /* first key found */
/* out holds len + 1 bytes: the non-zero bytes of addr .. addr + len - 1, terminated. */
int ReadString(char* out, int addr, int len, const char* KeyPath);
/* Returns the text's length on success. */
int WriteString(const char* text, int addr, const char* KeyPath);
/* The four bytes after the status byte of the key's current answer. */
int IsShare(uint8_t* A, uint8_t* B, uint8_t* C, uint8_t* D, const char* KeyPath);

/* Password-protected area of clock keys: data bytes 0-27. Passwords are two hexadecimal
 * texts (h1, h2); reads need the read password, writes the write password. Address and
 * length count by their low 16 bits, signed. */
int NT_BReadEx(uint8_t* out, int addr, int len, const char* h1, const char* h2,
               const char* KeyPath);
int NT_BWriteEx(const uint8_t* data, int addr, int len, const char* h1, const char* h2,
                const char* KeyPath);
/* As NT_BReadEx, with -47 for addr + len above 28; out gets the bytes as they are, with no
 * terminator added. */
int NT_ReadString(char* out, int addr, int len, const char* h1, const char* h2, const char* KeyPath);
/* Returns the text's length on success. */
int NT_WriteString(const char* text, int addr, const char* h1, const char* h2, const char* KeyPath);
/* Password changes, each under the current value of the password it changes. -34: the
 * second half of the change failed on every try; the key may hold the new first half with
 * the old second half (new1, old2), or the whole new password. */
int SetWritePassword(const char* old1, const char* old2, const char* new1, const char* new2,
                     const char* KeyPath);
int SetReadPassword(const char* old1, const char* old2, const char* new1, const char* new2,
                    const char* KeyPath);

/* In-key deciphering, 8-byte pieces under an 8-byte key: E_Dec's key bytes 0-7, the
 * KeyPassword of two hexadecimal texts, or the key of memory slot 0-63 (-77 otherwise).
 * Blocks are 16 bytes; in and out may be the same buffer; out is written only on success. */
int E_Dec(const uint8_t* key, const uint8_t* in, uint8_t* out);
int E_Dec_2(const char* h1, const char* h2, const uint8_t* in, uint8_t* out);
int E_Dec_6(const char* h1, const char* h2, const uint8_t* in, uint8_t* out,
            const char* KeyPath);
/* The first len / 8 pieces of in into out; on failure out keeps the pieces done before. */
int E_Dec_7(const char* h1, const char* h2, const uint8_t* in, int len, uint8_t* out,
            const char* KeyPath);
/* File to file; relative names lie in the program's folder. The output is created anew;
 * an output that names the input itself is refused (-206) and an input over 4 GiB too
 * (-204), both before anything is written. */
int E_Ex_3(const char* h1, const char* h2, const char* inFile, const char* outFile,
           const char* KeyPath);
int E_Ex_4(int slot, const char* inFile, const char* outFile, const char* KeyPath);

/* Key files: a .9q file's 16-byte head is deciphered into name less two characters +
 * "qqq"; a .9t (.9p) file's head into "ttt" ("ppp") followed by the first 256 bytes of its
 * tail. Files under 16 bytes give -204. E_Dec_3 takes names separated by "/", each trimmed
 * of spaces, relative to the current folder, with "\" between its folders. The folder
 * exports walk a whole tree (the empty text: the program's folder), every .9t file before
 * the first .9q file, without following symbolic links to folders; they need a key of
 * version 16 (-555) and an existing folder (-557). */
int E_Dec_3(const char* h1, const char* h2, const char* list);
int E_Ex_1(const char* h1, const char* h2, const char* folder, const char* KeyPath);
int E_Dec_4(const char* h1, const char* h2, const char* folder);
int E_Ex_2(int slot, const char* folder, const char* KeyPath);
int E_Dec_5(int slot, const char* folder);

/* Text runs on the first key found: the file's first 16 bytes, a plain block, run once per
 * character with the character in A (B, C, D from 0); the returned A values, zeros left
 * out, form the text. File names are used as given ("\" between folders). CalText runs
 * the bytes after the head of the same file and gives at most 254 characters; CalText_2
 * runs text (at most 256 characters, else -213) and gives at most 255. A buffer of 260
 * bytes holds every result. */
int CalText(const char* file, char* out);
int CalText_2(const char* text, const char* file, char* out);

/* LAN key sharing. A process is either a client, whose key calls go to the server, or a
 * server, which runs its clients' key calls on one of its keys. */
int SetPortByReg(int enable); /* the port override ("_SetPortByReg@4" elsewhere) */
int StartServer(int a1, int port, int keyIndex, int a4, int a5);
int StopServer(void);
int GetClientCount(void);
int GetMachineCount(void);
int GetIP(int n, char* ipOut);
int GetNetBoisID(int n, char* adapterOut, int* socketOut);
int GetConnectComputerInfo(int n, char* ipOut, char* nameOut, char* adapterOut, int all);
void* SetInfoHwnd(void* window);
void* GetInfoHwnd(void);
/* Puts a client's text (SendString) into the info window; runs on the server thread and
 * returns non-zero when the window took the text. */
typedef int (*QorvInfoTextCallback)(void* window, const char* text);
void SetInfoTextCallback(QorvInfoTextCallback callback);
int ConnectServer(const char* host, int port);
int DisconnectServer(void);
int ConnectDlg(void);
int SendString(const char* text);
int GetSystemDateTime(char* out); /* out holds at least 48 bytes */
int SetInfoMode(int mode);
int GetInfoMode(void);
int GetConnectLastError(char* out); /* out holds at least 250 bytes */

#ifdef __cplusplus
}
#endif

#endif
