#include "keytool/code_template.h"

#include <gtest/gtest.h>

#include "keytool/gbk.h"
#include "keytool/text_edit.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

class CodeTemplate : public ::testing::Test {
 protected:
  // Writes a template in GBK, its lines ended by CR LF.
  std::string Template(const std::string& text) {
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    dir.write_file("t.txt", Utf8ToGbk(crlf));
    return dir.file("t.txt");
  }
  testsupport::ScratchDir dir;
};

TEST_F(CodeTemplate, HeaderValues) {
  struct Case {
    const char* what;
    const char* text;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"plain value", "Ext=c\n@end\nbody\n", "Ext=", "c"},
      {"key in any case, value trimmed", "EXT=  cpp \t\n@end\n", "Ext=", "cpp"},
      {"the last line wins", "Ext=c\nExt=java\n@end\n", "Ext=", "java"},
      {"a bare key of 4 characters is ignored", "Ext=c\nExt=\n@end\n", "Ext=", "c"},
      {"a bare longer key clears", "ModuleFileName=a.c\nModuleFileName=\n@end\n", "ModuleFileName=", ""},
      {"the end line in any case", "Exp=F\n@END\n", "Exp=", "F"},
      {"no end line: nothing", "Exp=F\nExt=c\n", "Exp=", ""},
      {"blanks around the end line do not end the header", "Exp=F\n @end\n", "Exp=", ""},
      {"lines after the header do not count", "Exp=F\n@end\nExp=Z\n", "Exp=", "F"},
      {"a missing key", "Exp=F\n@end\n", "Mgs=", ""},
      {"Chinese value", "Mgs=请保存。\n@end\n", "Mgs=", "请保存。"},
      {"empty file", "", "Exp=", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadTemplateValue(Template(c.text), c.key), c.value);
  }
  EXPECT_EQ(ReadTemplateValue(dir.file("missing.txt"), "Exp="), "");
}

TEST_F(CodeTemplate, BodyIsCutBehindTheExactEndMarker) {
  EXPECT_EQ(TemplateBody(Template("Exp=I\n@end\nint f;\n")), "int f;\r\n");
  // "@END" ends the header for its values but not for the cut: all of it is body.
  EXPECT_EQ(TemplateBody(Template("Exp=I\n@END\nint f;\n")), "Exp=I\r\n@END\r\nint f;\r\n");
  // LF files are read as lines, so the cut finds the marker all the same.
  dir.write_file("lf.txt", "Exp=I\n@end\nx\n");
  EXPECT_EQ(TemplateBody(dir.file("lf.txt")), "x\r\n");
}

TEST_F(CodeTemplate, PlaceholdersAreFilledInTheirOrder) {
  const std::string file = Template(
      "Exp=+\n@end\n"
      "v1[@1] v2[@2] list[@9] LIST[@exp] file[@F] pos[@P]\n"
      "bytes[@ak100 @AK101 @ak115] beyond[@ak116]\n");
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 16; ++i) bytes.push_back(static_cast<std::uint8_t>(240 + i));
  // Made whole rather than field by field: assigning the short texts one by one makes gcc -O3
  // warn (-Wmaybe-uninitialized) inside the standard library.
  const CompiledTemplateValues values{
      .variant1 = "x(@p)",  // a variant's own placeholders are filled later on
      .variant2 = "@1",     // "@1" is done by then and stays
      .key_list = "a=a+b",
      .compiled_name = "demo.Exp",
      .position = 32,
      .bytes = bytes,
  };
  EXPECT_EQ(FillCompiledTemplate(file, values),
            "v1[x(32)] v2[@1] list[a=a+b] LIST[a=a+b] file[demo.Exp] pos[32]\r\n"
            "bytes[240 241 255] beyond[@ak116]\r\n");
}

TEST(TextEdit, SplitAtMarkerAndFriends) {
  EXPECT_EQ(SplitAtMarker("head@end\r\nbody@end\r\n", "@end\r\n", true), "body@end\r\n");
  EXPECT_EQ(SplitAtMarker("head@end\r\nbody", "@end\r\n", false), "head");
  EXPECT_EQ(SplitAtMarker("no marker", "@END", true), "no marker");
  EXPECT_EQ(RemoveBlanks(" a = a + b "), "a=a+b");
  EXPECT_EQ(EscapeBackslashes("c:\\x\\y.Exp"), "c:\\\\x\\\\y.Exp");
  EXPECT_EQ(ReplaceText("VARA vara Vara", "vara", "x", Case::Ignore), "x x x");
  EXPECT_EQ(ReplaceText("@1@1", "@1", "@1@1", Case::Exact), "@1@1@1@1");
  EXPECT_EQ(TrimText("\t  text \r\n"), "text");
}

}  // namespace
}  // namespace keytool
