// Stand-ins for the COM controls and the key-access library, and a prompt with scripted
// answers, shared by the logic and window tests.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keytool/compiler_control.h"
#include "keytool/key_access.h"
#include "keytool/prompt.h"

namespace keytool::testing {

// A compiler that knows just enough: "x" in a statement is no register (-11), a statement
// whose operands are both constants fails (-174), "fail" anywhere fails the enciphering
// (-92). Its enciphered bytes are FakeCipherByte of the text, the key codes and the index.
class FakeCompiler final : public CompilerControl {
 public:
  std::int16_t mycount(const std::string& vstr) override;
  std::int16_t Enc_UseCode_2(const std::string& vstr, const std::string& d_HKey,
                             const std::string& d_LKey, int len) override;
  std::int16_t GetData(int pos) override;
  std::int16_t ErrorLine() override { return error_line_; }
  std::int16_t CheckExpress(const std::string& vstr) override;
  std::string GetErrorMessage(std::int16_t code) override;

  std::vector<std::string> checked;  // texts given to CheckExpress
  std::vector<std::string> enciphered;

 private:
  std::vector<std::uint8_t> data_;
  std::int16_t error_line_ = 0;
};

std::uint8_t FakeCipherByte(const std::string& text, const std::string& hkey,
                            const std::string& lkey, int index);
// The bytes FakeCompiler produces for one set.
std::string FakeCompiledSet(const std::string& text, const std::string& hkey, const std::string& lkey);

class FakeMasterKey final : public MasterKeyControl {
 public:
  explicit FakeMasterKey(std::int16_t version) : version_(version) {}
  std::int32_t ID() override { return version_ == 17 ? 0x1234567 : version_; }
  std::int16_t Version() override { return version_; }

 private:
  std::int16_t version_;
};

class FakeControlFactory final : public ControlFactory {
 public:
  bool master_key_present = true;
  bool can_create_master = true;
  bool can_create_compiler = true;
  std::unique_ptr<MasterKeyControl> CreateMasterKeyControl() override;
  std::unique_ptr<CompilerControl> CreateCompilerControl() override;
};

// Counts FindPort's calls over `attached` keys, of which nothing else answers (-92).
class FakeKeys final : public KeyAccess {
 public:
  int attached = 0;
  int calls = 0;
  std::int32_t FindPort(std::int32_t index, std::string& path) override;
  std::int32_t GetIDVersion(std::int32_t&, std::int32_t&) override { return kNoKey; }
  std::int32_t GetIDVersionEx(std::int32_t&, std::int32_t&, const std::string&) override { return kNoKey; }
  std::int32_t GetVersion_2(std::int32_t&, const std::string&) override { return kNoKey; }
  std::int32_t BReadEx(std::int32_t, std::uint8_t&, const std::string&) override { return kNoKey; }
  std::int32_t BWriteEx(std::int32_t, std::int32_t, const std::string&) override { return kNoKey; }
  std::int32_t NT_BReadEx(std::uint8_t*, std::int32_t, std::int32_t, const std::string&, const std::string&,
                          const std::string&) override {
    return kNoKey;
  }
  std::int32_t NT_BWriteEx(const std::uint8_t*, std::int32_t, std::int32_t, const std::string&,
                           const std::string&, const std::string&) override {
    return kNoKey;
  }
  std::int32_t SetReadPassword(const std::string&, const std::string&, const std::string&, const std::string&,
                               const std::string&) override {
    return kNoKey;
  }
  std::int32_t SetWritePassword(const std::string&, const std::string&, const std::string&, const std::string&,
                                const std::string&) override {
    return kNoKey;
  }
  std::int32_t e_Ini(const std::string&) override { return kNoKey; }
  std::int32_t Cal_2(const std::string&, std::int32_t, std::int32_t, KeyRegisters&, const std::string&,
                     std::int32_t) override {
    return kNoKey;
  }

 private:
  static constexpr std::int32_t kNoKey = -92;
};

// Answers prompts from a script (default: the box's default answer) and records them.
class ScriptedPrompt final : public UserPrompt {
 public:
  PromptAnswer Ask(const Prompt& prompt) override;
  std::deque<PromptAnswer> answers;
  std::function<void(const Prompt&)> on_show;  // runs while the box is "open"
  std::vector<Prompt> shown;
};

}  // namespace keytool::testing
