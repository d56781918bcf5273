// Runs of compiled sets and plain blocks in the key: Cal, Cal_2, Calculate, Calculate_2,
// CalculateEx, CalculateEx_2, CalculateEx_3.
#include <span>

#include "keycore/runs/block_runner.h"
#include "keycore/runs/compiled_file_runs.h"
#include "keycore/runs/key_holds.h"
#include "keycore/runs/plain_file_runs.h"
#include "keycore/runs/register_args.h"
#include "keycore/result_codes.h"
#include "keycore/runs/stored_decode_key.h"
#include "keycore/runs/user_key_block_key.h"
#include "lan/client_branch.h"
#include "library_state.h"
#include "platform/export.h"
#include "qorv_ex.h"

using namespace qorv_ex;
using keyaccess::KeyRegisters;
using keyaccess::runs::RegisterArgs;
namespace runs = keyaccess::runs;

namespace {

// A missing output or input pointer: the command cannot be made, as the other key exports
// answer it.
constexpr int kBadPointer = keyaccess::kNoKey;

runs::UserKeyBlockKey block_key(const char* key_path) {
  return runs::UserKeyBlockKey(KeyHold::commands(), KeyHold::lock(), key_path);
}

runs::InputFile program_file(const char* name) { return runs::InputFile::open_in_program_folder(name); }

// A file name too long for its field cannot reach the server: the run answers as for a
// file it cannot open.
lan::In sent_name(const char* file_name) { return lan::In(file_name, lan::IfTooLong{runs::kFileOpenFailed}); }

// The blocks of a buffer as a request carries them. A negative length runs nothing (0
// after the type query, as a length of 0 does); a buffer longer than a request holds is
// sent up to its last whole block that fits (2047 blocks, more than a run that goes from
// block to block reaches within the server's default block limit).
std::int32_t sent_length(std::int32_t length) {
  const auto most = std::int32_t(lan::most_request_bytes(lan::Code::CalculateEx2));
  if (length < 0) return 0;
  return length > most ? most / std::int32_t(runs::kBlockBytes) * std::int32_t(runs::kBlockBytes) : length;
}

// Runs the export on a copy of the caller's registers, through the LAN server when this
// process is its client, and writes the registers back: unchanged when nothing ran, as the
// last successful block left them otherwise.
template <class Forward, class Local>
int on_registers(const RegisterArgs& args, Forward forward, Local local) {
  KeyRegisters registers = args.load();
  const int rc = lan::client_active() ? forward(registers) : local(registers);
  args.store(registers);
  return rc;
}

}  // namespace

QORV_EXPORT int Cal(const char* file_name, std::int32_t offset, std::uint8_t* A, std::uint8_t* B,
                    std::uint8_t* C, std::uint8_t* D) {
  const RegisterArgs args{A, B, C, D};
  if (!args.valid()) return kBadPointer;
  if (!file_name) return runs::kFileOpenFailed;
  return on_registers(
      args,
      [&](KeyRegisters& r) {
        return lan::forward(lan::Code::Cal, {sent_name(file_name), offset, r.a, r.b, r.c, r.d}, lan::register_outputs(r));
      },
      [&](KeyRegisters& r) {
        auto key = block_key("");
        return runs::run_compiled_block(key, runs::stored_decode_key(), program_file(file_name), offset, r);
      });
}

QORV_EXPORT int Cal_2(const char* file_name, std::int32_t offset, std::int32_t length,
                      std::uint8_t* A, std::uint8_t* B, std::uint8_t* C, std::uint8_t* D,
                      const char* KeyPath, std::int32_t maxBlocks) {
  const RegisterArgs args{A, B, C, D};
  if (!args.valid()) return kBadPointer;
  if (!file_name) return runs::kFileOpenFailed;
  return on_registers(
      args,
      [&](KeyRegisters& r) {
        return lan::forward(lan::Code::Cal2, {sent_name(file_name), offset, length, r.a, r.b, r.c, r.d, maxBlocks},
                            lan::register_outputs(r));
      },
      [&](KeyRegisters& r) {
        auto key = block_key(KeyPath);
        return runs::run_compiled_set(key, runs::stored_decode_key(), program_file(file_name), offset,
                                      length, r, maxBlocks, runs::JumpMode::FromKeyType);
      });
}

QORV_EXPORT int Calculate(const std::uint8_t* block, std::uint8_t* A, std::uint8_t* B,
                          std::uint8_t* C, std::uint8_t* D) {
  const RegisterArgs args{A, B, C, D};
  if (!args.valid() || !block) return kBadPointer;
  return on_registers(
      args,
      [&](KeyRegisters& r) {
        return lan::forward(lan::Code::Calculate, {block, r.a, r.b, r.c, r.d}, lan::register_outputs(r));
      },
      [&](KeyRegisters& r) {
        auto key = block_key("");
        return runs::run_block_held(key, block, r, runs::Tries::Once);
      });
}

QORV_EXPORT int CalculateEx(const char* file_name, std::uint8_t* A, std::uint8_t* B,
                            std::uint8_t* C, std::uint8_t* D, const char* KeyPath) {
  const RegisterArgs args{A, B, C, D};
  if (!args.valid()) return kBadPointer;
  if (!file_name) return runs::kFileOpenFailed;
  return on_registers(
      args,
      [&](KeyRegisters& r) {
        return lan::forward(lan::Code::CalculateEx, {sent_name(file_name), r.a, r.b, r.c, r.d}, lan::register_outputs(r));
      },
      [&](KeyRegisters& r) {
        auto key = block_key(KeyPath);
        return runs::run_plain_file_block(key, program_file(file_name), r);
      });
}

QORV_EXPORT int Calculate_2(const char* file_name, std::uint8_t* A, std::uint8_t* B,
                            std::uint8_t* C, std::uint8_t* D) {
  return CalculateEx(file_name, A, B, C, D, "");
}

QORV_EXPORT int CalculateEx_2(const std::uint8_t* buffer, std::uint8_t* A, std::uint8_t* B,
                              std::uint8_t* C, std::uint8_t* D, const char* KeyPath,
                              std::int32_t length, std::int32_t maxBlocks) {
  const RegisterArgs args{A, B, C, D};
  if (!args.valid() || (!buffer && length > 0)) return kBadPointer;
  return on_registers(
      args,
      [&](KeyRegisters& r) {
        return lan::forward(lan::Code::CalculateEx2, {sent_length(length), buffer, r.a, r.b, r.c, r.d, maxBlocks},
                            lan::register_outputs(r));
      },
      [&](KeyRegisters& r) {
        // Only whole blocks are ever read from the caller's buffer.
        const std::size_t used = length > 0 ? std::size_t(length / runs::kBlockBytes) * runs::kBlockBytes : 0;
        runs::BufferBlocks blocks(std::span<const std::uint8_t>(buffer, used));
        auto key = block_key(KeyPath);
        return runs::run_blocks(key, blocks, r, length, maxBlocks, runs::JumpMode::FromKeyType);
      });
}

QORV_EXPORT int CalculateEx_3(const char* file_name, std::int32_t offset, std::int32_t length,
                              std::uint8_t* A, std::uint8_t* B, std::uint8_t* C, std::uint8_t* D,
                              const char* KeyPath, std::int32_t maxBlocks) {
  const RegisterArgs args{A, B, C, D};
  if (!args.valid()) return kBadPointer;
  if (!file_name) return runs::kFileOpenFailed;
  return on_registers(
      args,
      [&](KeyRegisters& r) {
        return lan::forward(lan::Code::CalculateEx3, {sent_name(file_name), offset, length, r.a, r.b, r.c, r.d, maxBlocks},
                            lan::register_outputs(r));
      },
      [&](KeyRegisters& r) {
        auto key = block_key(KeyPath);
        return runs::run_file_blocks(key, program_file(file_name), offset, length, r, maxBlocks,
                                     runs::JumpMode::FromKeyType);
      });
}
