// The exported classes and the variable, as C++ programs built against the libraries name them.
#include <cstdio>

#include <host_9q.h>
#include <qorv_ex.h>

extern "C" void use_placeholders() {
  CQorv_Ex ex;
  CQorv_Ex other;
  other = ex;
  CHost_9q host;
  CHost_9q host_copy;
  host_copy = host;
  std::printf("fnHost_9q %d nHost_9q %d\n", fnHost_9q(), nHost_9q);
}
