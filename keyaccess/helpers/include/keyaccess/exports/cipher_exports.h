// Exported AES-128 functions and their hexadecimal text forms. They take no lock, touch
// no key and are never forwarded over the LAN.
#pragma once
#include "platform/export.h"

QORV_EXPORT int Encrypt(const char* text, unsigned char* out, const char* key);
QORV_EXPORT int Encrypt_2(const unsigned char* in, int len, unsigned char* out, const char* key);
QORV_EXPORT int Encrypt_3(const char* text, char* hexOut, const char* key);
QORV_EXPORT int Decrypt(const unsigned char* in, int totalLen, char* out, const char* key);
QORV_EXPORT int Decrypt_2(const unsigned char* in, int totalLen, unsigned char* out, const char* key);
QORV_EXPORT int Decrypt_3(const char* hexText, char* out, const char* key);
QORV_EXPORT int GetNeedLen(int n);
QORV_EXPORT int GetLenByString(const char* text);
QORV_EXPORT int ByteArrayToString(const unsigned char* bytes, char* out, int len);
QORV_EXPORT int StringToByteArray(const char* hexText, unsigned char* out);
