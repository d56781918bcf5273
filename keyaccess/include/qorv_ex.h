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
