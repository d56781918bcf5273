// The exported classes and the variable, as C++ programs built against the libraries name them.
#include <cstdio>

#include <host_9q.h>
#include <qorv_ex.h>

extern "C" void use_placeholders() {
  CQorv_Ex ex;
  CQorv_Ex other;
  other = ex;
  CQorv_Ex copy(ex);
  CHost_9q host;
  CHost_9q host_copy;
  host_copy = host;
  CHost_9q host_copy_made = host;
  (void)copy;
  (void)host_copy_made;
  std::printf("fnHost_9q %d nHost_9q %d\n", fnHost_9q(), nHost_9q);
}
