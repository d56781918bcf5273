// What keytool uses of the two controls of the COM server: the master key's identity and
// the compiler with its master-key enciphering. The windows and tests reach them only
// through these interfaces. Texts passed in are in the system code page (GBK); message
// texts come back as UTF-8.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace keytool {

class MasterKeyControl {
 public:
  virtual ~MasterKeyControl() = default;
  // The master key's identifier, or the error code when it cannot be reached.
  virtual std::int32_t ID() = 0;
  // 17 for a master key, or the error code when it cannot be reached.
  virtual std::int16_t Version() = 0;
};

class CompilerControl {
 public:
  virtual ~CompilerControl() = default;
  // Compiled length in bytes of an instruction text (-46 when it is empty).
  virtual std::int16_t mycount(const std::string& vstr) = 0;
  // Compiles vstr and has the master key encipher it under the two key codes; 0 or a code.
  virtual std::int16_t Enc_UseCode_2(const std::string& vstr, const std::string& d_HKey,
                                     const std::string& d_LKey, int len) = 0;
  // Byte pos of the last enciphered output, 0 to 255.
  virtual std::int16_t GetData(int pos) = 0;
  // Statement number of the last compile error.
  virtual std::int16_t ErrorLine() = 0;
  // 0 when every statement of vstr compiles, else the first statement's code.
  virtual std::int16_t CheckExpress(const std::string& vstr) = 0;
  // The compiler's message text for a code (UTF-8).
  virtual std::string GetErrorMessage(std::int16_t code) = 0;
};

// Creates the controls; nullptr when a class cannot be created.
class ControlFactory {
 public:
  virtual ~ControlFactory() = default;
  virtual std::unique_ptr<MasterKeyControl> CreateMasterKeyControl() = 0;
  virtual std::unique_ptr<CompilerControl> CreateCompilerControl() = 0;
};

}  // namespace keytool
