/*
 * Wraps the two COM controls in the plain C++ interfaces of the program. The factory methods
 * obtain an interface pointer through Create and hand it to an adapter, whose Held member releases
 * it when the adapter is destroyed. The adapter methods convert strings to BSTR, pass the address
 * of a local for the result and return that local.
 */
#include "com_controls.h"

#include <QString>

#include "belmar_2/identifiers.h"
#include "belmar_2/interfaces.h"
#include "com/activation.h"
#include "com/bstr_text.h"

namespace keytool {
namespace {

// Holds one interface pointer for the life of the wrapper.
template <class Interface>
class Held {
 public:
  // Takes over the caller's reference without adding one. The pointer must not be null, because
  // the destructor calls Release on it unconditionally.
  explicit Held(Interface* object) : object_(object) {}
  ~Held() { object_->Release(); }
  // A copy would release the same reference a second time.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  Interface* operator->() const { return object_; }

 private:
  Interface* object_;
};

// The returned UniqueBstr owns the new string and frees it, so the adapters need no clean-up of
// their own.
com::UniqueBstr Ansi(const std::string& text) {
  return com::UniqueBstr::adopt(com::bstr_from_ansi(text));
}

class ComMasterKey final : public MasterKeyControl {
 public:
  explicit ComMasterKey(belmar_2::Isoft_enc_2* object) : object_(object) {}
  std::int32_t ID() override {
    // The local starts at 0 here and in the methods below, and the call's own return value is not
    // looked at. If the control writes nothing, the caller gets 0.
    com::LONG value = 0;
    object_->get_ID(&value);
    return value;
  }
  std::int16_t Version() override {
    com::SHORT value = 0;
    object_->get_Version(&value);
    return value;
  }

 private:
  Held<belmar_2::Isoft_enc_2> object_;
};

class ComCompiler final : public CompilerControl {
 public:
  explicit ComCompiler(belmar_2::Isoft_enc_21* object) : object_(object) {}
  std::int16_t mycount(const std::string& vstr) override {
    com::SHORT result = 0;
    const com::UniqueBstr text = Ansi(vstr);
    object_->mycount(text.get(), &result);
    return result;
  }
  std::int16_t Enc_UseCode_2(const std::string& vstr, const std::string& d_HKey,
                             const std::string& d_LKey, int len) override {
    com::SHORT result = 0;
    const com::UniqueBstr text = Ansi(vstr), high = Ansi(d_HKey), low = Ansi(d_LKey);
    object_->Enc_UseCode_2(text.get(), high.get(), low.get(), len, &result);
    return result;
  }
  std::int16_t GetData(int pos) override {
    com::SHORT result = 0;
    object_->GetData(pos, &result);
    return result;
  }
  std::int16_t ErrorLine() override {
    com::SHORT result = 0;
    object_->get_ErrorLine(&result);
    return result;
  }
  std::int16_t CheckExpress(const std::string& vstr) override {
    com::SHORT result = 0;
    const com::UniqueBstr text = Ansi(vstr);
    object_->CheckExpress(text.get(), &result);
    return result;
  }
  std::string GetErrorMessage(std::int16_t code) override {
    // The control takes the code by address, so it gets a local of the COM type.
    com::SHORT number = code;
    com::UniqueBstr message;
    object_->GetErrorMessage(&number, message.out());
    const std::u16string_view text = message.view();
    // The message arrives as UTF-16 and leaves as UTF-8; the length is passed along, so no
    // terminator is searched for.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
  }

 private:
  Held<belmar_2::Isoft_enc_21> object_;
};

// Interface must be the type that iid names, since the void pointer is cast without a check.
// Returns null when the object cannot be created.
template <class Interface>
Interface* Create(const com::CLSID& clsid, const com::IID& iid) {
  // COM has to be initialised on the calling thread before an object is created; repeating the
  // call on such a thread does no harm to the creation.
  com::CoInitialize(nullptr);
  void* object = nullptr;
  if (com::FAILED(com::CoCreateInstance(clsid, nullptr, com::CLSCTX_INPROC_SERVER, iid, &object)))
    return nullptr;
  return static_cast<Interface*>(object);
}

}  // namespace

std::unique_ptr<MasterKeyControl> ComControlFactory::CreateMasterKeyControl() {
  auto* object = Create<belmar_2::Isoft_enc_2>(belmar_2::CLSID_soft_enc_2, belmar_2::IID_Isoft_enc_2);
  // Held cannot take null, so a failed creation ends here and the caller receives an empty pointer
  // to test for.
  if (!object) return nullptr;
  return std::make_unique<ComMasterKey>(object);
}

std::unique_ptr<CompilerControl> ComControlFactory::CreateCompilerControl() {
  auto* object =
      Create<belmar_2::Isoft_enc_21>(belmar_2::CLSID_soft_enc_21, belmar_2::IID_Isoft_enc_21);
  if (!object) return nullptr;
  return std::make_unique<ComCompiler>(object);
}

}  // namespace keytool
