/*
 * Covers the stored choice whether to show the project file hint, and the wording of that hint for
 * new and opened projects.
 */
#include "keytool/hint_flag.h"

#include <gtest/gtest.h>

#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

TEST(HintFlag, FirstCallWritesTrueAndTheChoiceSticks) {
  testsupport::ScratchDir dir;
  // Points the registry at the empty scratch folder, so the first call finds no stored choice.
  testsupport::ScopedEnv registry("QORV_REGISTRY_DIR", dir.path());
  EXPECT_TRUE(HintEnabled("F"));
  EXPECT_TRUE(HintEnabled("f"));
  // Only F, in either case, reads the choice; X gives false although true is stored.
  EXPECT_FALSE(HintEnabled("X"));
  ASSERT_TRUE(StoreHintChoice(false));
  EXPECT_FALSE(HintEnabled("F"));
  ASSERT_TRUE(StoreHintChoice(true));
  EXPECT_TRUE(HintEnabled("F"));
}

TEST(HintFlag, WarningText) {
  EXPECT_EQ(ProjectFileHintText("/p/demo.zpr", true),
            "新建的工程文件：“/p/demo.zpr”不要打包到发布的程序中，因为它相当于加密工程的源代码！"
            "\r\r但经过编译后的加密文件：“/p/demo.Exp”必须打包到应用程序可执行文件的同一目录下！");
  EXPECT_EQ(ProjectFileHintText("/p/demo.zpr", false).rfind("打开的工程文件：“", 0), 0u);
}

}  // namespace
}  // namespace keytool
