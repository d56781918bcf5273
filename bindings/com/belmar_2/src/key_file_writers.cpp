/*
 * Writes the .9q and .9t key files from texts and hexadecimal keys. Both writers take the module
 * mutex, check their arguments, have make_head compile and encipher a 16-byte head, and only then
 * open a KeyFile. write_9t also runs its text through transform_tail, which works on the
 * compiler's module-wide registers. Data reaches its final name only through commit, the last step
 * of each writer.
 */
#include "key_file_writers.h"

#include <vector>

#include "instruction_block.h"
#include "key_file.h"
#include "result_codes.h"
#include "text_limits.h"

namespace belmar_2 {
namespace {

// The head of both kinds of file: the block text compiled and enciphered.
int make_head(Services& services, const std::string& block_text, const std::string& d_HKey,
              const std::string& d_LKey, InstructionBlock& head) {
  const std::uint32_t k1 = services.hex_to_long(d_HKey);
  const std::uint32_t k2 = services.hex_to_long(d_LKey);
  InstructionBlock block{};
  // Compiling comes first, so a text that fails to compile never reaches the master key.
  if (const int code = compile_block(services.compiler, block_text, block); code != 0) return code;
  int halves = 0;
  return encipher_block(services.master_key, k1, k2, block, head, halves);
}

bool keys_fit(const std::string& d_HKey, const std::string& d_LKey) {
  return d_HKey.size() <= limits::kKeyCode && d_LKey.size() <= limits::kKeyCode;
}

// Each byte through E_express on the simulated registers: A takes the byte and gives the
// output; B, C and D start at 0 and carry over from byte to byte.
int transform_tail(Compiler& compiler, const std::string& E_express,
                   std::vector<std::uint8_t>& bytes) {
  // A needs no reset, since it is loaded afresh for each byte.
  compiler.set_register(Register::B, 0);
  compiler.set_register(Register::C, 0);
  compiler.set_register(Register::D, 0);
  for (std::uint8_t& byte : bytes) {
    compiler.set_register(Register::A, byte);
    // The walk is run for its effect on the registers; of its result only the code and the
    // statement count are used.
    const WalkResult walk = compiler.walk(E_express);
    if (walk.code != 0) return walk.code;
    // The count is known only after the walk, so the first byte already meets this check. Bytes
    // changed before a failure stay changed in the vector, which the caller then drops.
    if (walk.statements() > 8) return result::kTooManyStatements;
    byte = compiler.register_value(Register::A);
  }
  return result::kOk;
}

}  // namespace

std::int16_t KeyFileWriters::write_9q(const std::string& vstr, const std::string& vfile,
                                      const std::string& d_HKey, const std::string& d_LKey) {
  std::lock_guard<std::mutex> hold(state_.mutex());
  // Emptiness is tested before length: an empty vstr with an overlong vfile gives kEmptyArgument.
  if (vstr.empty() || vfile.empty() || d_HKey.empty() || d_LKey.empty()) {
    return result::kEmptyArgument;
  }
  if (vstr.size() > limits::kText || vfile.size() > limits::kFileName ||
      !keys_fit(d_HKey, d_LKey)) {
    return result::kTextTooLong;
  }
  InstructionBlock head{};
  // Made before the file is opened, so a compiler or master-key failure touches no file and is
  // reported ahead of a name that cannot be created.
  if (const int code = make_head(services_, vstr, d_HKey, d_LKey, head); code != 0) {
    return static_cast<std::int16_t>(code);
  }
  KeyFile file(vfile + ".9q");
  if (!file.is_open()) return result::kCannotCreateFile;
  // The short circuit keeps commit from running after a failed write.
  if (!file.write(head) || !file.commit()) return result::kWriteFailed;
  return result::kOk;
}

std::int16_t KeyFileWriters::write_9t(const std::string& vstr, const std::string& E_express,
                                      const std::string& D_express, const std::string& vfile,
                                      const std::string& d_HKey, const std::string& d_LKey) {
  // Held to the end of the call: another member's walk between set_register and register_value
  // would change the registers and so the tail.
  std::lock_guard<std::mutex> hold(state_.mutex());
  if (vstr.empty() || E_express.empty() || D_express.empty() || vfile.empty() || d_HKey.empty() ||
      d_LKey.empty()) {
    return result::kEmptyArgument;
  }
  if (vstr.size() > limits::kText || E_express.size() > limits::kText ||
      D_express.size() > limits::kText || vfile.size() > limits::kFileName ||
      !keys_fit(d_HKey, d_LKey)) {
    return result::kTextTooLong;
  }
  InstructionBlock head{};
  // The head is built from D_express, while E_express transforms the tail; nothing here checks
  // that one undoes the other.
  if (const int code = make_head(services_, D_express, d_HKey, d_LKey, head); code != 0) {
    return static_cast<std::int16_t>(code);
  }
  KeyFile file(vfile + ".9t");
  if (!file.is_open()) return result::kCannotCreateFile;
  std::vector<std::uint8_t> tail(vstr.begin(), vstr.end());
  // A vstr of 5 bytes thus gives a tail of 6 and a file of 22 bytes.
  tail.push_back(0);  // the terminating zero is transformed too
  // On failure the function returns without commit, so the opened file never takes its final name.
  if (const int code = transform_tail(services_.compiler, E_express, tail); code != 0) {
    return static_cast<std::int16_t>(code);
  }
  if (!file.write(head) || !file.write(tail) || !file.commit()) return result::kWriteFailed;
  return result::kOk;
}

}  // namespace belmar_2
