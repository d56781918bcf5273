/*
 * Answers every forwarder declared in the header with kNotConnected, whatever the arguments. The
 * parameters are unnamed and unread, so null pointers and lengths of any size make no difference,
 * and output buffers keep what the caller had in them. Nothing is encoded or sent and no shared
 * state is touched, so the calls depend on no order or lock.
 */
#include "lan/client_branch_memory.h"

#include "lan/client_branch.h"

namespace qorv_ex::lan {

// No connection can be made yet: a request has nowhere to go.
int forward_b_read_ex(int, std::uint8_t*) { return kNotConnected; }
int forward_b_write_ex(int, int) { return kNotConnected; }
// The buffer gets no terminator either, so it is text afterwards only if it was before.
int forward_read_string(char*, int, int) { return kNotConnected; }
int forward_write_string(const char*, int) { return kNotConnected; }
int forward_is_share(std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*) { return kNotConnected; }

int forward_nt_b_read_ex(std::uint8_t*, int, int, const char*, const char*) { return kNotConnected; }
int forward_nt_b_write_ex(const std::uint8_t*, int, int, const char*, const char*) { return kNotConnected; }
int forward_nt_read_string(char*, int, int, const char*, const char*) { return kNotConnected; }
int forward_nt_write_string(const char*, int, const char*, const char*) { return kNotConnected; }
int forward_set_key_password(const char*, const char*, const char*, const char*, int) { return kNotConnected; }

int forward_e_dec(const std::uint8_t*, const std::uint8_t*, std::uint8_t*) { return kNotConnected; }
int forward_e_dec_2(const char*, const char*, const std::uint8_t*, std::uint8_t*) { return kNotConnected; }
// The length is not looked at: 7 and 8 get the same code.
int forward_e_dec_7(const char*, const char*, const std::uint8_t*, int, std::uint8_t*) { return kNotConnected; }
int forward_e_ex_3(const char*, const char*, const char*, const char*) { return kNotConnected; }
int forward_e_ex_4(int, const char*, const char*) { return kNotConnected; }

int forward_e_dec_3(const char*, const char*, const char*) { return kNotConnected; }
int forward_e_ex_1(const char*, const char*, const char*) { return kNotConnected; }
int forward_e_ex_2(int, const char*) { return kNotConnected; }

// out stays as it was; a caller has to test the result before reading it as a string.
int forward_cal_text(const char*, char*) { return kNotConnected; }
int forward_cal_text_2(const char*, const char*, char*) { return kNotConnected; }

}  // namespace qorv_ex::lan
