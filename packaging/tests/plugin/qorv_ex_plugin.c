/* A plugin that links the key-access library qorv_ex for its own use, as a publisher's
 * plugin does; the program that loads it may link the earlier library, which exports many of
 * the same names. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>

#include <qorv_ex.h>

#define PLUGIN_API __attribute__((visibility("default")))

/* The file of the library that the plugin's FindPort is bound to. */
PLUGIN_API const char* plugin_find_port_file(void) {
  Dl_info info;
  if (!dladdr((void*)&FindPort, &info) || !info.dli_fname) return "";
  return info.dli_fname;
}

/* A read past the user key's memory, which qorv_ex refuses (-81) before it looks for a key. */
PLUGIN_API int plugin_read_past_memory(void) {
  uint8_t byte = 0;
  return BReadEx(512, &byte, "");
}
