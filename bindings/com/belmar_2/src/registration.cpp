/*
 * Writes and removes the registry entries through which COM finds the type library, the interfaces
 * and both classes. The two tables drive registration and removal alike, so an entry added there
 * is handled in both directions. register_server stops at the first group that fails, whereas
 * unregister_server tries every removal and then reports. Each opens a registry::Batch before its
 * first change and commits it last.
 */
#include "registration.h"

#include "belmar_2/identifiers.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace belmar_2 {
namespace {

namespace registry = platform::registry;
constexpr registry::Hive kRoot = registry::Hive::ClassesRoot;

// The clsid member is a reference, so an entry must name an object that outlives the table, as the
// constants in identifiers.h do.
struct ClassEntry {
  const com::CLSID& clsid;
  const char* name;
  const char* bitmap;  // toolbox bitmap resource
};
constexpr ClassEntry kClasses[] = {{CLSID_soft_enc_2, "soft_enc_2", "101"},
                                   {CLSID_soft_enc_21, "soft_enc_21", "103"}};

struct InterfaceEntry {
  const com::IID& iid;
  const char* name;
};
constexpr InterfaceEntry kInterfaces[] = {{IID_Isoft_enc_2, "Isoft_enc_2"},
                                          {IID_Isoft_enc_21, "Isoft_enc_21"}};

// Serves as key name and as version value. The library's description below spells the version out
// separately, so a change of version has to touch both.
const std::string kTypeLibVersion = "1.0";

std::string type_lib_key() { return "TypeLib\\" + com::to_string(LIBID_BELMAR_2Lib); }

// Collects the outcome of a series of writes.
class Writer {
 public:
  void value(const std::string& key, const std::string& name, const std::string& data) {
    // The write stands left of && so that it is still tried after an earlier one has failed; ok_
    // stays false from the first failure on.
    ok_ = registry::set_value(kRoot, key, name, data) && ok_;
  }
  void key(const std::string& key) { ok_ = registry::create_key(kRoot, key) && ok_; }
  bool ok() const { return ok_; }

 private:
  bool ok_ = true;
};

// A key that is already gone counts as removed.
bool remove(const std::string& key) {
  return !registry::key_exists(kRoot, key) || registry::delete_key(kRoot, key);
}

bool register_type_library(const std::string& module_path) {
  Writer w;
  const std::string lib = type_lib_key() + "\\" + kTypeLibVersion;
  w.value(lib, "", "belmar_2 1.0 Type Library");
  w.value(lib + "\\FLAGS", "", "0");
  w.value(lib + "\\HELPDIR", "", platform::folder_of_file(module_path));
  w.value(lib + "\\409\\win64", "", module_path);  // locale 0x409
  for (const InterfaceEntry& i : kInterfaces) {
    // The interface keys hold no server path, only the library's identifier and version, which
    // lead a reader to the TypeLib entries above.
    const std::string key = "Interface\\" + com::to_string(i.iid);
    w.value(key, "", i.name);
    w.value(key + "\\TypeLib", "", com::to_string(LIBID_BELMAR_2Lib));
    w.value(key + "\\TypeLib", "Version", kTypeLibVersion);
  }
  return w.ok();
}

bool register_class(const ClassEntry& c, const std::string& module_path) {
  const std::string clsid = com::to_string(c.clsid);
  const std::string description = std::string(c.name) + " Class";
  const std::string independent = std::string("Belmar_2.") + c.name;
  // For soft_enc_2 this gives Belmar_2.soft_enc_2.1, while the name without a version points to it
  // through CurVer.
  const std::string prog_id = independent + ".1";
  Writer w;
  w.value(prog_id, "", description);
  w.value(prog_id + "\\CLSID", "", clsid);
  w.value(independent, "", description);
  w.value(independent + "\\CLSID", "", clsid);
  w.value(independent + "\\CurVer", "", prog_id);

  const std::string key = "CLSID\\" + clsid;
  // Only the CLSID key is cleared first; the ProgID keys above are overwritten in place.
  if (!remove(key)) return false;  // ForceRemove: the class key is written afresh
  w.value(key, "", description);
  w.value(key + "\\ProgID", "", prog_id);
  w.value(key + "\\VersionIndependentProgID", "", independent);
  w.key(key + "\\Programmable");
  w.key(key + "\\Control");
  w.key(key + "\\Insertable");
  w.value(key + "\\InprocServer32", "", module_path);
  // Apartment makes COM keep an object in the single-threaded apartment that creates it. Objects
  // in different apartments can still run at once, which is why the shared state has its own
  // mutex.
  w.value(key + "\\InprocServer32", "ThreadingModel", "Apartment");
  // The bitmap is named as path, comma and resource number, so soft_enc_2 ends in ", 101".
  w.value(key + "\\ToolboxBitmap32", "", module_path + ", " + c.bitmap);
  w.value(key + "\\MiscStatus", "", "0");
  w.value(key + "\\MiscStatus\\1", "", "132497");
  w.value(key + "\\TypeLib", "", com::to_string(LIBID_BELMAR_2Lib));
  w.value(key + "\\Version", "", kTypeLibVersion);
  return w.ok();
}

bool unregister_type_library() {
  bool ok = remove(type_lib_key() + "\\" + kTypeLibVersion);
  const auto versions = registry::subkeys(kRoot, type_lib_key());
  // The library's key goes only when no version is left below it: with 1.0 removed and another
  // version still present, it stays. It is also left alone when the subkeys cannot be listed.
  if (versions && versions->empty()) ok = remove(type_lib_key()) && ok;
  for (const InterfaceEntry& i : kInterfaces) {
    ok = remove("Interface\\" + com::to_string(i.iid)) && ok;
  }
  return ok;
}

bool unregister_class(const ClassEntry& c) {
  const std::string independent = std::string("Belmar_2.") + c.name;
  bool ok = remove("CLSID\\" + com::to_string(c.clsid));
  ok = remove(independent + ".1") && ok;
  ok = remove(independent) && ok;
  return ok;
}

}  // namespace

// Both run in one batch: the store is rewritten once, and not at all when a registration
// finds everything in place (keytool registers at every start). A batch that cannot be
// written leaves the type library as it was, so that is the failure reported.
com::HRESULT register_server(const std::string& module_path) {
  registry::Batch batch;
  // An early return leaves the batch uncommitted.
  if (!register_type_library(module_path)) return com::SELFREG_E_TYPELIB;
  for (const ClassEntry& c : kClasses) {
    if (!register_class(c, module_path)) return com::SELFREG_E_CLASS;
  }
  return batch.commit() ? com::S_OK : com::SELFREG_E_TYPELIB;
}

com::HRESULT unregister_server() {
  registry::Batch batch;
  const bool type_library = unregister_type_library();
  bool classes = true;
  // unregister_class stands left of &&, so the second class is removed even when the first fails.
  for (const ClassEntry& c : kClasses) classes = unregister_class(c) && classes;
  // The commit is tried even after a failed removal, so the removals that worked are still
  // written. When both groups fail, the type library's code is the one returned.
  if (!batch.commit() || !type_library) return com::SELFREG_E_TYPELIB;
  return classes ? com::S_OK : com::SELFREG_E_CLASS;
}

}  // namespace belmar_2
