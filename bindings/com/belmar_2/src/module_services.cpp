// The services of this library. Until the compiler and the master-key library are built
// into it, the members that need them report that they are not available.
#include "keyaccess/hex/hex_text.h"
#include "services.h"

namespace belmar_2 {
namespace {

// The master key cannot be reached: no master key found.
constexpr int kMasterKeyNotFound = -92;
// The compiler is not built in.
constexpr int kCompilerUnavailable = -99;

class UnpluggedCompiler final : public Compiler {
 public:
  int compiled_length(std::string_view) override { return kCompilerUnavailable; }
  WalkResult walk(std::string_view) override { return {kCompilerUnavailable, 0, {}}; }
  void pad(std::span<std::uint8_t>, std::size_t) override {}
  std::string message(int) override { return {}; }
  std::uint8_t register_value(Register) override { return 0; }
  void set_register(Register, std::uint8_t) override {}
};

class UnpluggedMasterKey final : public MasterKey {
 public:
  int bind(std::unique_ptr<MasterKeyLink>&) override { return kMasterKeyNotFound; }
};

}  // namespace

Services& module_services() {
  static UnpluggedCompiler compiler;
  static UnpluggedMasterKey master_key;
  static Services services{compiler, master_key, &keyaccess::hex::hex_to_long};
  return services;
}

}  // namespace belmar_2
