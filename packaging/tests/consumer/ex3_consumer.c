/* Uses the earlier key-access library, which reaches its keys through NT_KEYDRV3. */
#include <stdio.h>

#include <qorv_ex3.h>

int main(void) {
  char path[260] = "";
  int rc = FindPort(0, path);
  printf("FindPort %d %s\n", rc, path);
  printf("GetNeedLen %d\n", GetNeedLen(17));
  return 0;
}
