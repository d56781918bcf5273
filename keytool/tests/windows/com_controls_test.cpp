// The two controls created by class identifier through the COM runtime, as the program
// creates them: registered by the library list at start, refused when not registered.
#include <QtTest>
#include <filesystem>

#include "com_controls.h"
#include "keytool/app_dir.h"
#include "keytool/compiler_control.h"
#include "keytool/dll_list.h"
#include "testsupport/scratch_dir.h"

class ComControlsTest : public QObject {
  Q_OBJECT
 private slots:
  void unregisteredClassesCannotBeCreated() {
    testsupport::ScratchDir dir;
    testsupport::ScopedEnv registry("QORV_REGISTRY_DIR", dir.path());
    keytool::ComControlFactory factory;
    QVERIFY(!factory.CreateMasterKeyControl());
    QVERIFY(!factory.CreateCompilerControl());
  }

  void theLibraryListRegistersTheServer() {
    testsupport::ScratchDir dir;
    testsupport::ScopedEnv registry("QORV_REGISTRY_DIR", dir.path());
    const std::string library = std::filesystem::canonical(BELMAR_2_LIBRARY).string();
    const std::string app = dir.path() + "/";
    dir.write_file("ToolConfig.ini", "[Install]\nSystemFolder=" +
                                         std::filesystem::path(library).parent_path().string() +
                                         "\n[RegisterDllList]\n" + library + "=16\n");
    keytool::SystemLibraryInstaller installer;
    QCOMPARE(keytool::InstallRegisterDllList(app, installer), 0);

    keytool::ComControlFactory factory;
    const auto master = factory.CreateMasterKeyControl();
    const auto compiler = factory.CreateCompilerControl();
    QVERIFY(master);
    QVERIFY(compiler);
    // No master key is attached here: both identity members give the no-key code.
    QCOMPARE(master->Version(), std::int16_t{-92});
    QCOMPARE(master->ID(), -92);
    QCOMPARE(compiler->mycount(""), std::int16_t{-46});
    QCOMPARE(compiler->ErrorLine(), std::int16_t{0});
  }
};

QTEST_MAIN(ComControlsTest)
#include "com_controls_test.moc"
