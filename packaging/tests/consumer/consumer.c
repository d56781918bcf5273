/* Uses the key-access library and the compiler library as a publisher's program does. */
#include <stdio.h>

#include <host_9q.h>
#include <qorv_ex.h>

/* Defined in the C++ part of this program with C linkage, which lets this C file call it. */
void use_placeholders(void);

int main(void) {
  char path[260] = "";
  int rc = FindPort(0, path);
  printf("FindPort %d %s\n", rc, path);

  int32_t id = 0, version = 0;
  rc = GetIDVersionEx(&id, &version, "sim:user");
  printf("GetIDVersionEx %d %08x %d\n", rc, (unsigned)id, (int)version);

  /* Writes 0x5A at address 100 and reads the same address back, so a working key prints 5a; byte
     starts at 0 to make a read that delivered nothing visible. */
  rc = BWriteEx(0x5A, 100, "sim:user");
  uint8_t byte = 0;
  int read_rc = BReadEx(100, &byte, "sim:user");
  printf("BWriteEx %d BReadEx %d %02x\n", rc, read_rc, byte);

  printf("GetNeedLen %d\n", GetNeedLen(17));

  printf("mycount %d\n", mycount("a=b,c=d+1"));
  int32_t master_id = 0, master_version = 0;
  rc = uGetIDVersion(&master_id, &master_version);
  printf("uGetIDVersion %d %08x %d\n", rc, (unsigned)master_id, (int)master_version);

  use_placeholders();
  return 0;
}
