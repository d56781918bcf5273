// Exported byte and bit helpers for callers whose languages lack unsigned bytes or bit
// rotation. Where an argument is a byte only its low 8 bits count.
#pragma once
#include "platform/export.h"

QORV_EXPORT void LongToByte(int v, unsigned char* b0, unsigned char* b1, unsigned char* b2, unsigned char* b3);
QORV_EXPORT int ByteToLong(int b0, int b1, int b2, int b3);
QORV_EXPORT int c_lmove(int v, int n);
QORV_EXPORT int c_rmove(int v, int n);
QORV_EXPORT int b_and(int a, int b);
QORV_EXPORT int b_or(int a, int b);
QORV_EXPORT int b_xor(int a, int b);
QORV_EXPORT int lmove(int v, int n);
QORV_EXPORT int rmove(int v, int n);
QORV_EXPORT int itos_2(int a, int b, char* out);
QORV_EXPORT int stoi_2(const char* text, unsigned char* o1, unsigned char* o2);
