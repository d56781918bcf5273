// What the server needs of the master key: the master-key library bound for one
// operation, and the holds of the master-key lock around its calls.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

namespace belmar_2 {

// The bound library, released when this object is destroyed.
class MasterKeyLink {
 public:
  virtual ~MasterKeyLink() = default;
  // One hold around the identity query; id and version are written only on success.
  virtual int get_id_version(std::int32_t& id, std::int32_t& version) = 0;
  // One hold (with its own device open) around enciphering 8 bytes in place; on failure
  // the bytes stay as they were.
  virtual int encipher(std::uint32_t k1, std::uint32_t k2, std::span<std::uint8_t, 8> half) = 0;
  // One hold across all halves: half h of `in` enciphered into half h of `out`, in order;
  // the first failing half stops it, and neither it nor a later half is written.
  // `in` and `out` have the same size, a multiple of 8.
  virtual int encipher_halves(std::uint32_t k1, std::uint32_t k2, std::span<const std::uint8_t> in,
                              std::span<std::uint8_t> out) = 0;
};

class MasterKey {
 public:
  virtual ~MasterKey() = default;
  // Binds the master-key library: 0 with `link` set, or the code why it cannot be bound.
  virtual int bind(std::unique_ptr<MasterKeyLink>& link) = 0;
};

}  // namespace belmar_2
