/*
 * Gives kNotConnected for each decode-key and run request without reading an argument. The
 * registers come in by reference and are not assigned, so they still hold the caller's values
 * afterwards. Block pointers, file names, offsets and block limits have no influence on the
 * result.
 */
#include "lan/client_branch_runs.h"

#include "lan/client_branch.h"

namespace qorv_ex::lan {

// No connection can be made yet: a request has nowhere to go.
int forward_e_ini() { return kNotConnected; }
int forward_set_auth(const char*, const char*) { return kNotConnected; }
int forward_cal(const char*, std::int32_t, keyaccess::KeyRegisters&) { return kNotConnected; }
int forward_cal_2(const char*, std::int32_t, std::int32_t, keyaccess::KeyRegisters&, std::int32_t) {
  return kNotConnected;
}
int forward_calculate(const std::uint8_t*, keyaccess::KeyRegisters&) { return kNotConnected; }
int forward_calculate_ex(const char*, keyaccess::KeyRegisters&) { return kNotConnected; }
int forward_calculate_ex_2(const std::uint8_t*, std::int32_t, keyaccess::KeyRegisters&, std::int32_t) {
  return kNotConnected;
}
int forward_calculate_ex_3(const char*, std::int32_t, std::int32_t, keyaccess::KeyRegisters&,
                           std::int32_t) {
  return kNotConnected;
}

}  // namespace qorv_ex::lan
