// A project compiled in the main window on a simulated master key through the COM server as
// it is built, registered by the library list as at start: each set of the compiled file,
// deciphered under the custom key, holds the codes that host_9q compiles and enciphers for
// the same text under the same key, followed by filler up to the set's compiled length.
// Filler bytes follow the clock, so only the statements' codes are compared; the sets hold
// no moves, whose codes carry random bits too.
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "com_controls.h"
#include "keytool/compiler_control.h"
#include "keytool/project_file.h"
#include "server_library_list.h"
#include "testsupport/loaded_library.h"
#include "testsupport/master_key_cipher.h"
#include "testsupport/sim_keys.h"
#include "window_fixture.h"

using keytool::ProjectPage;
using keytool::testing::Choose;
using keytool::testing::Find;
using keytool::testing::Page;
using keytool::testing::Press;

using keytool::InstructionSetRecord;
using keytool::PromptAnswer;

namespace {

constexpr std::uint32_t kCode1 = 0xA1B2C3D4;
constexpr std::uint32_t kCode2 = 0x0F1E2D3C;
constexpr char kCode1Text[] = "A1B2C3D4";
constexpr char kCode2Text[] = "0F1E2D3C";

struct Set {
  std::string text;
  int statements;
};

// Filler after four statements, one whole block without filler, two blocks and three, the
// constant-first forms, rotations, jumps, goto and end.
const std::vector<Set> kSets = {
    {"a=a+5,b=a-3,c=b^7,d=c&6", 4},
    {"a=a+b,b=b-c,c=c^d,d=d|a,a=a&c,b=b>1,c=c<1,d=d+200", 8},
    {"a=b+1,b=7+a,c=3&d,d=1|c,a=a>1,b=b<1,c=c-d,d=d&a,a=b|c", 9},
    {"a=a+1,goto 4,b=a+2,b<=0 to 3,c=b+1,a==b to 7,d=a-1,end,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,"
     "b=b+0,b=b+0,b=b+0,c=c^a",
     17},
};

// host_9q loaded as its users load it: the compiled and enciphered bytes of a text, empty
// when it does not compile.
class Host9q {
 public:
  std::vector<std::uint8_t> Compile(const std::string& text) const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(mycount_(text.c_str())));
    std::int32_t line = 0;
    const int code = enc_use_code_ex_(text.c_str(), static_cast<std::int32_t>(kCode1),
                                      static_cast<std::int32_t>(kCode2), bytes.data(),
                                      static_cast<std::int32_t>(bytes.size()), &line);
    return code == 0 ? bytes : std::vector<std::uint8_t>();
  }

 private:
  testsupport::LoadedLibrary library_{HOST_9Q_LIBRARY};
  int (*mycount_)(const char*) = library_.symbol<int (*)(const char*)>("mycount");
  int (*enc_use_code_ex_)(const char*, std::int32_t, std::int32_t, std::uint8_t*, std::int32_t, std::int32_t*) =
      library_.symbol<int (*)(const char*, std::int32_t, std::int32_t, std::uint8_t*, std::int32_t,
                              std::int32_t*)>("Enc_UseCodeEx");
};

std::vector<std::uint8_t> Decipher(std::span<const std::uint8_t> enciphered) {
  return testsupport::master_key_decipher(enciphered, kCode1, kCode2);
}

QByteArray Hex(std::span<const std::uint8_t> bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())).toHex(' ');
}

}  // namespace

class MasterKeyCompileTest : public QObject {
  Q_OBJECT
 private slots:
  void eachCompiledSetHoldsHost9qsCodes() {
    testsupport::SimKeys keys;
    keys.add_master_key("master", 0x0BADCAFE);
    testsupport::ScratchDir lock_dir;
    testsupport::ScopedEnv lock_dir_env("QORV_LOCK_DIR", lock_dir.path());

    keytool::testing::WindowFixture f;
    keytool::ComControlFactory com;
    f.control_factory = &com;
    keytool::testing::WriteServerLibraryList(f.dir.path(), BELMAR_2_LIBRARY);
    f.AddKey("publisher", kCode1Text, kCode2Text);
    std::vector<InstructionSetRecord> records;
    for (const Set& set : kSets) records.push_back({"set", set.text, "", "", "", "f"});
    QVERIFY(keytool::WriteProjectFile(f.File("demo.zpr"), records));

    auto& w = f.Create();
    QVERIFY(w.CompilerControlObject());
    Choose(Find<QComboBox>(Page<ProjectPage>(w), "keyList"), "publisher");
    QCOMPARE(Find<QLineEdit>(Page<ProjectPage>(w), "keyCode1Edit")->text(), QString(kCode1Text));
    f.open_names << QString::fromStdString(f.File("demo.zpr"));
    Press(Page<ProjectPage>(w), "openProjectButton");
    QCOMPARE(Find<QTreeWidget>(Page<ProjectPage>(w), "setList")->topLevelItemCount(), static_cast<int>(kSets.size()));
    f.prompt.answers = {PromptAnswer::Ok};
    Press(Page<ProjectPage>(w), "compileButton");
    QCOMPARE(f.Texts().last(), QString("已完成编译操作！"));

    const std::string file = f.dir.read_file("demo.Exp");
    const std::vector<std::uint8_t> compiled(file.begin(), file.end());
    QCOMPARE(compiled.size(), std::size_t{16 + 16 + 32 + 48});
    const auto saved = keytool::ReadProjectFile(f.File("demo.zpr"));
    QVERIFY(saved);
    const Host9q host;
    for (std::size_t i = 0; i < kSets.size(); ++i) {
      const InstructionSetRecord& record = (*saved)[i];
      QCOMPARE(record.flag, std::string("t"));
      const auto position = static_cast<std::size_t>(std::stoul(record.position));
      const auto length = static_cast<std::size_t>(std::stoul(record.length));
      QVERIFY(position + length <= compiled.size());
      const std::vector<std::uint8_t> set = Decipher(std::span(compiled).subspan(position, length));
      const std::vector<std::uint8_t> expected = Decipher(host.Compile(kSets[i].text));
      QCOMPARE(set.size(), expected.size());

      const auto codes = static_cast<std::size_t>(2 * kSets[i].statements);
      QCOMPARE(Hex(std::span(set).first(codes)), Hex(std::span(expected).first(codes)));
      for (std::size_t slot = codes; slot < set.size(); slot += 2)
        QVERIFY2(testsupport::is_filler_code(set[slot]), qPrintable(QString("set %1, byte %2").arg(i).arg(slot)));
    }
  }
};

QTEST_MAIN(MasterKeyCompileTest)
#include "master_key_compile_test.moc"
