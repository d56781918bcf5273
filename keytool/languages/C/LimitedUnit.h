/* @BmClass.h：“功能限制版”加密单元 @BmClass 的函数表。
   调用方法：@BmClass.Open()、@BmClass.Add(&x, y)、@BmClass.Check(v)…… */
#ifndef @BmClass_H
#define @BmClass_H

#include <stdint.h>

/* Gathers the unit's calls as function pointers in one table; Open, Add, Check and Present each
   have an Ex twin that also takes a keyPath. */
typedef struct {
  int (*Open)(void);                                         /* 读出解密密匙，先调用它 */
  int (*OpenEx)(const char* keyPath);
  /* The sum replaces *x, apart from the int result: 200 + 100 leaves 44. */
  int (*Add)(uint8_t* x, uint8_t y);                         /* *x = *x + y（按 256 取模） */
  int (*AddEx)(uint8_t* x, uint8_t y, const char* keyPath);
  int (*Check)(const uint8_t v[4]);                          /* 1：插着正确的用户锁 */
  int (*CheckEx)(const uint8_t v[4], const char* keyPath);
  int (*Present)(void);                                      /* 1：用户锁能运行固定指令集 */
  int (*PresentEx)(const char* keyPath);
  int (*FileIntact)(void);                                   /* 1：加密文件未被改动 */
} @BmClass_Functions;

/* Only a declaration, so several sources can include it without duplicate definitions. */
extern const @BmClass_Functions @BmClass;

#endif
