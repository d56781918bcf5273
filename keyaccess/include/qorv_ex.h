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
