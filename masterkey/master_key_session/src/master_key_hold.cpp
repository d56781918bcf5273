#include <algorithm>
#include <array>

#include "masterkey/master_key_session.h"
#include "platform/named_lock.h"

namespace masterkey {
namespace {

constexpr std::size_t kHalfSize = 8;
static_assert(kMasterKeyLockUnavailable == platform::kKeyLockUnavailable);

}  // namespace

int MasterKey::hold(const std::function<int(const MasterKeyEntries&)>& calls) const {
  // Opens nothing; called because the library's protocol asks for it before every hold.
  entries_.open_device();
  // Opened per hold and closed after it. A lock that cannot be taken would leave the master
  // key unserialised, so the calls are not made; without a lock folder, the library's claim
  // on the key orders the processes.
  platform::NamedLock lock(platform::kMasterKeyLockName, platform::WithoutFolder::ClaimTheKeyOnly);
  return platform::with_named_lock(lock, [&] { return calls(entries_); });
}

int MasterKey::get_id_version(std::int32_t& id, std::int32_t& version) const {
  std::int32_t new_id = 0, new_version = 0;
  const int rc = hold([&](const MasterKeyEntries& e) { return e.get_id_version(&new_id, &new_version); });
  if (rc == 0) {
    id = new_id;
    version = new_version;
  }
  return rc;
}

int MasterKey::encipher_half(std::int32_t k1, std::int32_t k2, std::span<const std::uint8_t> plain,
                             std::span<std::uint8_t> out, std::size_t half) const {
  std::array<std::uint8_t, kHalfSize> data;
  std::copy_n(plain.begin() + static_cast<std::ptrdiff_t>(half * kHalfSize), kHalfSize, data.begin());
  if (int rc = entries_.encipher(k1, k2, data.data())) return rc;
  std::copy(data.begin(), data.end(), out.begin() + static_cast<std::ptrdiff_t>(half * kHalfSize));
  return 0;
}

EncipherResult MasterKey::encipher(std::int32_t k1, std::int32_t k2, std::span<const std::uint8_t> plain,
                                   std::span<std::uint8_t> out, HoldPer holds) const {
  const std::size_t halves = std::min(plain.size(), out.size()) / kHalfSize;
  EncipherResult result;
  auto run_halves = [&](std::size_t last) {
    for (; result.halves < last; ++result.halves)
      if (int rc = encipher_half(k1, k2, plain, out, result.halves)) return rc;
    return 0;
  };
  if (holds == HoldPer::kOperation) {
    result.code = hold([&](const MasterKeyEntries&) { return run_halves(halves); });
  } else {
    while (result.halves < halves && result.code == 0)
      result.code = hold([&](const MasterKeyEntries&) { return run_halves(result.halves + 1); });
  }
  return result;
}

}  // namespace masterkey
