// Runs of compiled sets and plain blocks: the shared runners over NT_KEYDRV3. Where each
// export binds the device library decides which of its checks can still fail without it.
#include <span>

#include "device_block_key.h"
#include "device_frame.h"
#include "keycore/runs/block_runner.h"
#include "keycore/runs/compiled_file_runs.h"
#include "keycore/runs/key_holds.h"
#include "keycore/runs/plain_file_runs.h"
#include "keycore/runs/register_args.h"
#include "keycore/result_codes.h"
#include "keycore/runs/stored_decode_key.h"
#include "qorv_ex3.h"
#include "keyaccess_earlier/result_codes.h"

using namespace qorv_ex3;
using keyaccess::KeyRegisters;
using keyaccess::runs::RegisterArgs;
namespace runs = keyaccess::runs;

namespace {

runs::InputFile program_file(const char* name) { return runs::InputFile::open_in_program_folder(name); }

// Binds the device library, runs `run` on a copy of the caller's registers and writes them
// back: unchanged when nothing ran, as the last successful block left them otherwise.
template <class Run>
int run_on_device(const RegisterArgs& args, const char* key_path, Run run) {
  // Callers check args.valid() first. The copy lives outside the lambda, so it is there to store
  // even when the binding fails and the lambda is not called.
  KeyRegisters registers = args.load();
  // No lock is taken around the run; the runners get a key that carries lock() and unlock() and
  // can choose their own holds.
  const int rc = with_device_unlocked(kDeviceLibraryMissing, [&](const DeviceEntries& e) {
    DeviceBlockKey key(e, key_path);
    return run(key, registers);
  });
  // Stored whatever rc is: in a run of several blocks, a later failure must not discard what the
  // earlier blocks produced.
  args.store(registers);
  return rc;
}

}  // namespace

int Cal(const char* file_name, std::int32_t offset, std::uint8_t* A, std::uint8_t* B, std::uint8_t* C,
        std::uint8_t* D) {
  const RegisterArgs args{A, B, C, D};
  if (!args.valid()) return kBadRange;
  // The file is opened inside the run, after the binding, so with both the file and the device
  // library missing the caller gets kDeviceLibraryMissing.
  return run_on_device(args, "", [&](DeviceBlockKey& key, KeyRegisters& r) {
    return runs::run_compiled_block(key, runs::stored_decode_key(), program_file(file_name), offset, r);
  });
}

int Cal_2(const char* file_name, std::int32_t offset, std::int32_t length, std::uint8_t* A, std::uint8_t* B,
          std::uint8_t* C, std::uint8_t* D, const char* KeyPath, std::int32_t maxBlocks) {
  const RegisterArgs args{A, B, C, D};
  if (!args.valid()) return kBadRange;
  // As in Cal, the file is opened after the binding; offset, length and maxBlocks go to the runner
  // unchecked.
  return run_on_device(args, KeyPath, [&](DeviceBlockKey& key, KeyRegisters& r) {
    return runs::run_compiled_set(key, runs::stored_decode_key(), program_file(file_name), offset, length, r, maxBlocks,
                                  runs::JumpMode::FromKeyType);
  });
}

int Calculate(const std::uint8_t* block, std::uint8_t* A, std::uint8_t* B, std::uint8_t* C, std::uint8_t* D) {
  const RegisterArgs args{A, B, C, D};
  if (!args.valid() || !block) return kBadRange;
  return run_on_device(args, "", [&](DeviceBlockKey& key, KeyRegisters& r) {
    // A single try: a failure goes straight back to the caller, who decides whether to repeat it.
    return runs::run_block_held(key, block, r, runs::Tries::Once);
  });
}

int CalculateEx(const char* file_name, std::uint8_t* A, std::uint8_t* B, std::uint8_t* C, std::uint8_t* D,
                const char* KeyPath) {
  const RegisterArgs args{A, B, C, D};
  if (!args.valid()) return kBadRange;
  runs::InputFile file = program_file(file_name);
  // Opened before the binding, in contrast to Cal, so a missing file gives kFileOpenFailed with or
  // without the device library.
  if (!file.is_open()) return runs::kFileOpenFailed;
  return run_on_device(args, KeyPath, [&](DeviceBlockKey& key, KeyRegisters& r) {
    // Moving the file out of the captured variable works because the frame calls this lambda at
    // most once; a second call would find it moved from.
    return runs::run_plain_file_block(key, std::move(file), r);
  });
}

int Calculate_2(const char* file_name, std::uint8_t* A, std::uint8_t* B, std::uint8_t* C, std::uint8_t* D) {
  return CalculateEx(file_name, A, B, C, D, "");
}

int CalculateEx_2(const std::uint8_t* buffer, std::uint8_t* A, std::uint8_t* B, std::uint8_t* C, std::uint8_t* D,
                  const char* KeyPath, std::int32_t length, std::int32_t maxBlocks) {
  const RegisterArgs args{A, B, C, D};
  // A null buffer is accepted when length is zero or negative, since used is then 0 and the span
  // is empty.
  if (!args.valid() || (!buffer && length > 0)) return kBadRange;
  return run_on_device(args, KeyPath, [&](DeviceBlockKey& key, KeyRegisters& r) {
    // Only whole blocks are ever read from the caller's buffer.
    const std::size_t used = length > 0 ? std::size_t(length / runs::kBlockBytes) * runs::kBlockBytes : 0;
    // The span covers whole blocks: if kBlockBytes is 32, a length of 70 gives 70 / 32 * 32 = 64
    // bytes. The runner still gets the unrounded length and judges it itself.
    runs::BufferBlocks blocks(std::span<const std::uint8_t>(buffer, used));
    return runs::run_blocks(key, blocks, r, length, maxBlocks, runs::JumpMode::FromKeyType);
  });
}

int CalculateEx_3(const char* file_name, std::int32_t offset, std::int32_t length, std::uint8_t* A,
                  std::uint8_t* B, std::uint8_t* C, std::uint8_t* D, const char* KeyPath, std::int32_t maxBlocks) {
  const RegisterArgs args{A, B, C, D};
  if (!args.valid()) return kBadRange;
  runs::InputFile file = program_file(file_name);
  // Same order as CalculateEx: an unopened file ends the call before the binding, while offset and
  // length are left to the runner.
  if (!file.is_open()) return runs::kFileOpenFailed;
  return run_on_device(args, KeyPath, [&](DeviceBlockKey& key, KeyRegisters& r) {
    return runs::run_file_blocks(key, std::move(file), offset, length, r, maxBlocks, runs::JumpMode::FromKeyType);
  });
}
