// Generating functions and modules from a small language folder, with the controls faked.
#include "keytool/code_generator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "fake_controls.h"
#include "fake_generator_view.h"
#include "keytool/compiler_control.h"
#include "keytool/error_texts.h"
#include "keytool/gbk.h"
#include "keytool/instruction_pairs.h"
#include "keytool/java_code.h"
#include "keytool/project_document.h"
#include "keytool/project_file.h"
#include "scripted_numbers.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

// Each code is eight hexadecimal digits, sixteen for the pair. Tests that need a bad key shorten a
// code or put in a character that is no hexadecimal digit.
constexpr char kCode1[] = "0123ABCD";
constexpr char kCode2[] = "89ABCDEF";
constexpr const char* kTime = testing::kFakeTimeText;

// One pattern for each operation of the software side, with @1 as the target and @2 as the
// operand. The expected texts below, such as "A^=B;" and "ror(A);", are these patterns filled in.
constexpr char kSnippets[] =
    "[Z]\n"
    "and=@1&=@2;\n"
    "add=@1+=@2;\n"
    "dec=@1-=@2;\n"
    "xor=@1^=@2;\n"
    "or=@1|=@2;\n"
    "lm=rol(@1);\n"
    "rm=ror(@1);\n"
    "evaluate=@1=@2;\n";

// The fake compiler, with a failure that the test can switch on.
class SwitchableCompiler final : public CompilerControl {
 public:
  std::int16_t mycount(const std::string& vstr) override { return fake.mycount(vstr); }
  std::int16_t Enc_UseCode_2(const std::string& vstr, const std::string& d_HKey, const std::string& d_LKey,
                             int len) override {
    // The failure is returned before the fake compiles anything, and the other calls still reach
    // the fake.
    if (fail_with != 0) return fail_with;
    return fake.Enc_UseCode_2(vstr, d_HKey, d_LKey, len);
  }
  std::int16_t GetData(int pos) override { return fake.GetData(pos); }
  std::int16_t ErrorLine() override { return fake.ErrorLine(); }
  std::int16_t CheckExpress(const std::string& vstr) override { return fake.CheckExpress(vstr); }
  // A text of its own shows whether a report took its reason from the compiler or from ErrorText.
  std::string GetErrorMessage(std::int16_t code) override { return "compiler says " + std::to_string(code); }

  testing::FakeCompiler fake;
  std::int16_t fail_with = 0;
};

// A master key whose answer a test can set. 17 lets generation go on; 0 and -92 both end it with
// code -10192.
class SwitchableMasterKey final : public MasterKeyControl {
 public:
  std::int32_t ID() override { return version; }
  std::int16_t Version() override { return version; }
  std::int16_t version = 17;
};

using FakeView = testing::FakeGeneratorView;

// Sets up a language folder in app and a project in work, and wires the generator to fakes and to
// a real project document. Tests write templates, generate by function name, and then compare the
// view, the files and the recorded sets.
class Generator : public ::testing::Test {
 protected:
  explicit Generator(std::string language_name = "L") : language(std::move(language_name)) {
    // The folder has to exist before the first Write puts a file into it.
    std::filesystem::create_directory(app.file(language));
    Write("CodeSnippet.ini", kSnippets);
    // Because New leaves an empty compiled file, "nothing compiled" shows as an empty string in
    // most tests and not as "<missing>".
    EXPECT_TRUE(document.New(project));  // both files empty
  }

  // A file of the language folder, in GBK with CR LF line ends.
  void Write(const std::string& name, const std::string& text) {
    std::string crlf;
    // Templates in the tests can use plain \n: "a\nb" is written as "a\r\nb".
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    app.write_file(language + "/" + name, Utf8ToGbk(crlf));
  }
  std::string Read(const std::string& path) const {
    // The path is made relative to app because read_file takes names inside its folder; this also
    // reaches files in work. "<missing>" keeps an absent file apart from an empty one.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return "<missing>";
    return GbkToUtf8(app.read_file(std::filesystem::relative(path, app.path()).string()));
  }
  std::string Lang(const std::string& name) const { return app.file(language + "/" + name); }

  GeneratorInput Input(const std::string& function) const {
    return {LanguageFilesOf(app.path() + "/", language), function, code1, code2};
  }
  // Takes the number source as an argument so that a test can script the draws. The input is built
  // anew on each call, so key codes changed by a test reach the next generation.
  CodeGenerator Make(const std::string& function, RandomNumbers& numbers) {
    return CodeGenerator(GeneratorServices{compiler, master, numbers, view, document}, Input(function));
  }
  // A project file that cannot be written: a folder in its place.
  void BlockProjectFile() {
    // remove_all clears a file as well as a folder left by an earlier block, so this can be called
    // repeatedly.
    std::filesystem::remove_all(project);
    std::filesystem::create_directory(project);
  }
  // Draws real random numbers, so tests that use it compare only what does not depend on the
  // chosen steps, or read the list back from the record.
  void Generate(const std::string& function) { Make(function, random).GenerateFunction(); }

  std::vector<InstructionSetRecord> Records() const {
    // A missing project, a folder in its place and an unreadable file all give an empty list. An
    // empty result alone therefore does not prove that a valid project was written.
    if (!std::filesystem::is_regular_file(project)) return {};
    return ReadProjectFile(project).value_or(std::vector<InstructionSetRecord>{});
  }
  std::string CompiledBytes() const {
    std::error_code error;
    // A folder passes this check too, so tests that put one in place of the compiled file do not
    // call this function.
    if (!std::filesystem::exists(compiled, error)) return "<missing>";
    return work.read_file("demo.Exp");
  }
  // Every prompt in the order shown, the key confirmation included. An exact comparison with this
  // list also proves whether the user was asked for the key.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const Prompt& p : view.prompt.shown) texts.push_back(p.text);
    return texts;
  }
  // The message boxes that told the user something (the key confirmation left out).
  std::vector<std::string> Reports() const {
    std::vector<std::string> texts;
    for (const Prompt& p : view.prompt.shown)
      if (p.text != "请确认已选择了正确的密匙后，再进行操作！") texts.push_back(p.text);
    return texts;
  }

  std::string language;
  testsupport::ScratchDir app;
  testsupport::ScratchDir work;
  // The initialisers of project and compiled call work.file, so work has to be declared before
  // them. language likewise comes before the constructor body that uses it.
  std::string project = work.file("demo.zpr");
  std::string compiled = work.file("demo.Exp");
  ProjectDocument document;
  std::string code1 = kCode1, code2 = kCode2;
  SwitchableCompiler compiler;
  SwitchableMasterKey master;
  OsRandomNumbers random;
  FakeView view;
};

TEST_F(Generator, FunctionsThatCannotBeGenerated) {
  // An unknown kind, a missing @end and an empty kind share one message; only a missing or
  // unreadable file gets a different one.
  Write("Q.txt", "Exp=q\n@end\nbody\n");
  Write("NoEnd.txt", "Exp=+\nbody\n");
  Write("Empty.txt", "Exp=\n@end\nbody\n");
  std::filesystem::create_directory(Lang("Dir.txt"));  // there, but no file to read
  struct Case {
    const char* function;
    std::string message;
  };
  const Case cases[] = {
      {"Missing", "找不到函数对应的文件：" + Lang("Missing.txt")},
      {"Q", "文件“" + Lang("Q.txt") + "”缺少标志字符！"},
      {"NoEnd", "文件“" + Lang("NoEnd.txt") + "”缺少标志字符！"},
      {"Empty", "文件“" + Lang("Empty.txt") + "”缺少标志字符！"},
      {"Dir", "无法打开或读取文件“" + Lang("Dir.txt") + "”！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    view.prompt.shown.clear();
    Generate(c.function);
    // Messages, not Reports: the template is rejected before the user is asked to confirm the key.
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(view.prompt.shown[0].caption, "警告");
  }
  EXPECT_EQ(CompiledBytes(), "");
  EXPECT_EQ(view.code, "old code");
}

TEST_F(Generator, KindIShowsItsBodyAndSavesItByExt) {
  // The blank lines and the outer spaces are there to be trimmed: the view gets only "int
  // Open();", and the saved file adds one CR LF.
  Write("Open.txt", "Exp=I\nExt=cpp\nMgs=请加入工程。\n@end\n\n  int Open();  \n\n");
  Write("Open.smp", "sample @2\nline 2\n");
  Generate("Open");
  EXPECT_EQ(view.code, "int Open();");
  // No set is compiled for this kind, so @2 has no file name to take and stays as written.
  EXPECT_EQ(view.sample, "sample @2\r\nline 2");
  EXPECT_EQ(Read(Lang("Open.cpp")), "int Open();\r\n");
  ASSERT_EQ(Messages(), std::vector<std::string>{"代码已保存在“" + Lang("Open.cpp") + "”文件中。请加入工程。"});
  EXPECT_EQ(view.prompt.shown[0].caption, "提示");
  EXPECT_EQ(CompiledBytes(), "");

  // Without "Ext=" nothing is written and nothing said.
  Write("Plain.txt", "Exp=i\n@end\nint Plain();\n");
  view.prompt.shown.clear();
  Generate("Plain");
  EXPECT_EQ(view.code, "int Plain();");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Generator, ACompiledFunctionIsNamedRecordedCompiledAndFilled) {
  Write("Add.txt",
        "Exp=+\nExt=out\nMgs= 好。\n@C1=key(@p)\n@P1=check1\n@C2=key2\n@P2=check2(Varb)\n"
        "@Va=A\n@Vb=B\n@Vc=C\n@Vd=D\n@end\n"
        "list=@9\none:\n  @1\ntwo:\n  @2\nat @p in @f: @ak100 @ak115 @ak116\n");
  // The sample fills @2 and @3 with the compiled file's name but keeps @p, unlike the function
  // template.
  Write("Add.smp", "file @2 / @3 / @p\n");
  // Steps a>1, a^b, a<1, a^c, a>1, a^d, a<1, a^9; the operation at place 4.
  testing::ScriptedNumbers numbers({0, 4, 2, 5, 1, 6, 3, 7, 9, 3});
  Make("Add", numbers).GenerateFunction();

  // The drawn fourth step, a=a^c, gives way to the real operation a=a+b. The last scripted number,
  // 3, is its place counted from zero.
  const std::string key_list = "a=a>1,a=a^b,a=a<1,a=a+b,a=a>1,a=a^d,a=a<1,a=a^9";
  ASSERT_EQ(view.naming_requests.size(), 1u);
  const SetNamingRequest& request = view.naming_requests[0];
  EXPECT_EQ(request.name, "Add");
  EXPECT_EQ(request.remark, std::string("于") + kTime);
  EXPECT_EQ(request.expressions, key_list);
  EXPECT_EQ(request.position, 0);
  // The eight steps take sixteen bytes in the fake, which is also how far the next set's position
  // moves on.
  EXPECT_EQ(request.length, 16);

  const std::string bytes = testing::FakeCompiledSet(key_list, kCode1, kCode2);
  EXPECT_EQ(CompiledBytes(), bytes);
  // Name and remark come from the naming dialog's answer, not from the suggestions in the request.
  // They are stored in GBK.
  EXPECT_EQ(Records(), (std::vector<InstructionSetRecord>{
                           {Utf8ToGbk("我的指令集"), key_list, "0", "16", Utf8ToGbk("备注"), "f"}}));
  EXPECT_EQ(view.key_list, key_list);

  // Undo steps R3, R2, R1, the key call, then R8, R7, R6, R5.
  const std::string soft = "ror(A);\r\n  A^=B;\r\n  rol(A);\r\n  ";
  // Software steps around the call cancel the disguise. With A=6, B=3, D=1 the first part gives
  // ror 3, xor 0, rol 0; the key's first three steps bring back 6 and its fourth gives 9. Its last
  // four steps turn 9 into 2, and these lines turn 2 into 11, 133, 132 and 9 again.
  const std::string after = "A^=9;\r\n  ror(A);\r\n  A^=D;\r\n  rol(A);\r\n  ";
  // @ak100 and @ak115 become the first and sixteenth byte of the set as decimal numbers. @ak116
  // lies past its sixteen bytes and stays as text.
  const std::string code = "list=" + key_list + "\r\none:\r\n  " + soft + "key(0)\r\n  check1\r\n  " + after +
                           "\r\ntwo:\r\n  " + soft + "key2\r\n  check2(B)\r\n  " + after + "\r\nat 0 in demo.Exp: " +
                           std::to_string(static_cast<std::uint8_t>(bytes[0])) + " " +
                           std::to_string(static_cast<std::uint8_t>(bytes[15])) + " @ak116";
  EXPECT_EQ(view.code, code);
  EXPECT_EQ(view.sample, "file demo.Exp / demo.Exp / @p");
  EXPECT_EQ(Read(Lang("Add.out")), code + "\r\n");
  EXPECT_EQ(Reports(), std::vector<std::string>{"代码已保存在“" + Lang("Add.out") + "”文件中。好。"});

  // The next set goes behind it.
  Generate("Add");
  // naming_requests still holds the first run's entry, so the second request is at index 1.
  ASSERT_EQ(view.naming_requests.size(), 2u);
  EXPECT_EQ(view.naming_requests[1].position, 16);
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[1].position, "16");
  EXPECT_EQ(CompiledBytes().size(), 32u);
}

TEST_F(Generator, KindCharactersAsWritten) {
  struct Case {
    const char* kind;
    std::string key_list;  // "@9" of the filled template
  };
  // Rows b=b>1, a=a^b, c=c>1, d=d>1, a=a>1, a=a^c, c=c^a, d=d^c of the four-register table.
  const std::string steps = "b=b>1,a=a^b,c=c>1,d=d>1,a=a>1,a=a^c,c=c^a,d=d^c";
  const Case cases[] = {
      {" f ", steps},
      {"Z", steps},
      {"A", "a=123,b=123,c=123,d=123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Write("K.txt", std::string("Exp=") + c.kind + "\n@Va=A\n@Vb=B\n@Vc=C\n@Vd=D\n@end\n@9|@1\n");
    // The numbers are rows counted from zero, six to a register: 0 is a=a>1, 6 is b=b>1, 12 is
    // c=c>1 and 18 is d=d>1.
    testing::ScriptedNumbers numbers({6, 2, 12, 18, 0, 3, 15, 21});
    Make("K", numbers).GenerateFunction();
    // The template puts a bar between the key list and the software side. None of the expected
    // lists contains a bar, so the first one found is the divider.
    const std::size_t bar = view.code.find('|');
    ASSERT_NE(bar, std::string::npos) << view.code;
    EXPECT_EQ(view.code.substr(0, bar), c.key_list);
  }
  // Kind F undoes the steps in reverse order; kind A sets the registers.
  EXPECT_EQ(view.code.substr(view.code.find('|') + 1), "A=123;\r\n  B=123;\r\n  C=123;\r\n  D=123;");
}

TEST_F(Generator, NothingChangesWhenTheSetIsNotCompiled) {
  Write("Add.txt", "Exp=+\nExt=out\n@end\nbody @1\n");
  // The project and compiled file start with contents of their own, so that a partial write would
  // show. The old record's length, 9, is the size of "old bytes".
  work.write_file("demo.Exp", "old bytes");
  const InstructionSetRecord old{"old", "a=1", "0", "9", "", "t"};
  ASSERT_TRUE(WriteProjectFile(project, {old}));

  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> reports;
  };
  // The short code is nine characters with its spaces but seven without them. The expected report
  // shows that the spaces do not count towards the sixteen. Cancelling either dialog ends the run
  // without a report.
  const Case cases[] = {
      {"the key confirmation cancelled", [&] { view.prompt.answers = {PromptAnswer::Cancel}; }, {}},
      {"a key code too short", [&] { code2 = " 89ABCDE "; },
       {"密匙错误：错误原因是你还未选择密匙或自定义的密匙码不足16位。请重新选择密匙！"}},
      {"the naming dialog cancelled", [&] { view.naming.reset(); }, {}},
      {"no master key", [&] { master.version = -92; }, {ErrorText(-10192)}},
      {"a compile error", [&] { compiler.fail_with = -11; },
       {"加密运算指令集不能通过编译，原因：compiler says -11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Everything a case may change is put back first; otherwise the cancelled naming dialog, for
    // one, would also stop the cases after it.
    view.prompt.shown.clear();
    view.prompt.answers.clear();
    view.naming = SetNaming{"n", "r"};
    master.version = 17;
    compiler.fail_with = 0;
    code2 = kCode2;
    c.arrange();
    Generate("Add");
    EXPECT_EQ(Reports(), c.reports);
    EXPECT_EQ(CompiledBytes(), "old bytes");
    EXPECT_EQ(Records(), std::vector<InstructionSetRecord>{old});
    EXPECT_EQ(view.code, "old code");
    EXPECT_EQ(Read(Lang("Add.out")), "<missing>");
  }
}

TEST_F(Generator, AProjectThatCannotBeWrittenLeavesTheCompiledFileAsItWas) {
  Write("Add.txt", "Exp=+\n@end\nbody @1\n");
  BlockProjectFile();
  Generate("Add");
  EXPECT_EQ(Reports(), std::vector<std::string>{"操作文件出错，不能保存到文件：" + project});
  // Still the empty file that New made. The second half repeats the check with a file that has
  // contents, where a lost or truncated file would show.
  EXPECT_EQ(CompiledBytes(), "");
  EXPECT_EQ(view.code, "old code");

  work.write_file("demo.Exp", "old");
  BlockProjectFile();
  Generate("Add");
  EXPECT_EQ(CompiledBytes(), "old");
}

TEST_F(Generator, ACompiledFileThatCannotBeWrittenIsNamedAsAModuleNamesIt) {
  Write("Add.txt", "Exp=+\n@end\nbody @1\n");
  // A folder cannot be created over the existing file, so the file goes first.
  std::filesystem::remove(compiled);
  std::filesystem::create_directory(compiled);
  Generate("Add");
  EXPECT_EQ(Reports(), std::vector<std::string>{"操作文件出错，不能保存到文件：" + compiled});
  EXPECT_EQ(view.prompt.shown.back().caption, "警告");
  // The reverse of the test before: when the compiled file fails, no record may point to bytes
  // that were not written.
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(view.code, "old code");
}

TEST_F(Generator, WithoutASampleThreeNoteLinesAndNoSave) {
  Write("Add.txt", "Exp=|\nExt=out\n@end\nbody\n");
  Generate("Add");
  // The first note names the compiled file, the second is a line of 62 slashes, and the third
  // names the sample that was looked for.
  EXPECT_EQ(view.sample, "//生成的加密文件为：“demo.Exp”。\r\n" + std::string(62, '/') +
                             "\r\n//警告：找不到对应的示例文件：“" + Lang("Add.smp") + "”。");
  // Without a sample the Ext line has no effect, yet the set is compiled and recorded as usual.
  EXPECT_EQ(Read(Lang("Add.out")), "<missing>");
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(Generator, ASoftwareSideThatCannotBeTranslatedStillCompilesTheSet) {
  std::filesystem::remove(Lang("CodeSnippet.ini"));
  Write("Sub.txt", "Exp=-\n@C1=call\n@end\n[@1][@2]@9\n");
  Generate("Sub");
  ASSERT_EQ(Records().size(), 1u);
  // The software parts @1 and @2 come out empty, while @9 still gives the key list. That list is
  // random, so it is compared with the recorded one.
  EXPECT_EQ(view.code, "[][]" + Records()[0].expressions);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(Generator, ExtNeverReplacesTheFilesOfTheTemplateOrTheLanguage) {
  Write("F.des", "notes\n");
  Write("F.smp", "sample\n");
  Write("F.h", "header\n");
  Write("CodeSnippet.txt", "Exp=I\nExt=ini\n@end\nbody\n");
  Write("FunctionSel.txt", "Exp=I\nExt=ini\n@end\nbody\n");
  struct Case {
    const char* function;
    const char* ext;
    const char* target;
  };
  // The extension is joined to the function name, so "x/../F.txt" makes F.x/../F.txt, which leads
  // back to F.txt. A comparison of the plain extension would miss that case.
  const Case cases[] = {
      {"F", "txt", "F.txt"},          {"F", "des", "F.des"},
      {"F", "smp", "F.smp"},          {"F", "h", "F.h"},
      {"F", "x/../F.txt", "F.txt"},   {"CodeSnippet", "ini", "CodeSnippet.ini"},
      {"FunctionSel", "ini", "FunctionSel.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    if (std::string(c.function) == "F") Write("F.txt", std::string("Exp=I\nExt=") + c.ext + "\n@end\nbody\n");
    // Read after F.txt is rewritten, since the template is itself the target in some cases.
    // FunctionSel.ini does not exist, so there both reads give "<missing>" and the file must not
    // be created.
    const std::string before = Read(Lang(c.target));
    view.prompt.shown.clear();
    Generate(c.function);
    EXPECT_EQ(Read(Lang(c.target)), before);
    ASSERT_EQ(view.prompt.shown.size(), 1u);
    EXPECT_EQ(view.prompt.shown[0].caption, "错误");
    EXPECT_EQ(view.prompt.shown[0].text.rfind("操作文件出错，代码不能保存在“", 0), 0u);
  }
}

// Modules

constexpr char kModule[] =
    "Exp=M\n"
    "ModuleFileName=Unit.c\n"
    "Statement_S1=decl S1\n"
    "Statement_S2=decl S2\n"
    "#S3#\n"  // a snippet line in the header is processed as well
    "@end\n"
    "top $S1$ $s2$\n"
    "  #S1#  \n"
    "#S2#\n"
    "#Inc#\n"
    "#S1#\n";

// Adds a module template with snippets of several kinds: S1, S2 and S3 bring a set, while Inc
// brings only text. Sets are recorded without the naming dialog.
class Modules : public Generator {
 protected:
  Modules() {
    Write("Unit.txt", kModule);
    Write("S1.txt", "Exp=+\n@C1=call(@p)\n@Va=A\n@Vb=B\n@end\n<S1 @p $S1$ [@1]>\n");
    Write("S2.txt", "Exp=z\n@end\n<S2 @p $S2$>\n");
    Write("S3.txt", "Exp=A\n@end\n<S3 @p>\n");
    Write("Inc.txt", "Exp=I\n@end\n<Inc @p $S1$>\n");
    Write("Unit.des", "notes\n");
    // The path that the fake save dialog gives back; an empty one stands for a cancelled dialog.
    view.module_file = work.file("saved.c");
  }

  // No project or compiled file yet, the panes and controls as at the start, and the module
  // "Fail" of the lines.
  void FailingModule(const std::string& lines) {
    // An earlier case may have left a folder in place of either file, so both are removed with
    // whatever they hold.
    std::filesystem::remove_all(project);
    std::filesystem::remove_all(compiled);
    view.prompt.shown.clear();
    view.code = "old code";
    master.version = 17;
    compiler.fail_with = 0;
    Write("Fail.txt", "Exp=M\n@end\n" + lines);
  }
};

TEST_F(Modules, EachCompiledSnippetBringsItsOwnSet) {
  Write("Unit.smp", "sample @2\n");
  Generate("Unit");

  // Sets of S3 (header line), S1, S2 and S1 again, back to back, recorded without asking.
  const std::vector<InstructionSetRecord> records = Records();
  ASSERT_EQ(records.size(), 4u);
  // The header is worked through before the body, so S3 comes first although its text is absent
  // from the shown code.
  const char* names[] = {"S3", "S1", "S2", "S1"};
  std::string bytes;
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].name, names[i]);
    // The positions are 0, 16, 32 and 48, since each set takes sixteen bytes.
    EXPECT_EQ(records[i].position, std::to_string(16 * i));
    EXPECT_EQ(records[i].length, "16");
    EXPECT_EQ(records[i].remark, Utf8ToGbk(std::string("于") + kTime));
    EXPECT_EQ(records[i].flag, "f");
    bytes += testing::FakeCompiledSet(records[i].expressions, kCode1, kCode2);
  }
  EXPECT_EQ(records[0].expressions, "a=123,b=123,c=123,d=123");
  EXPECT_EQ(CompiledBytes(), bytes);
  EXPECT_TRUE(view.naming_requests.empty());

  // "$S1$" becomes its statement before S1 comes in, and again at the second "#S1#", which
  // has nothing left to replace; "$S2$" inside S2 stays. S1's software side has its key
  // call at "call(16)".
  const std::size_t call = view.code.find("call(16)");
  ASSERT_NE(call, std::string::npos) << view.code;
  // rfind with start 0 compares only the beginning of the text. S1's random software side follows
  // the bracket and is left out.
  EXPECT_EQ(view.code.rfind("top decl S1 decl S2\r\n  <S1 16 decl S1 [", 0), 0u) << view.code;
  // Both copies of S1 in the body carry position 16, because the first "#S1#" fills both places.
  // The spaces after the first marker survive as a line of two blanks.
  EXPECT_NE(view.code.find("]>\r\n  \r\n<S2 32 $S2$>\r\n\r\n<Inc @p decl S1>\r\n\r\n<S1 16 decl S1 ["),
            std::string::npos)
      << view.code;
  EXPECT_EQ(view.sample, "sample @2");

  // Saved as shown, and the notes offered.
  ASSERT_EQ(view.save_requests.size(), 1u);
  EXPECT_EQ(view.save_requests[0].title, "将加密单元文件保存为");
  EXPECT_EQ(view.save_requests[0].filter, "加密单元文件(*.c);;所有文件(*.*)");
  EXPECT_EQ(view.save_requests[0].default_suffix, "c");
  EXPECT_EQ(view.save_requests[0].file_name, "Unit.c");
  EXPECT_EQ(Read(view.module_file), view.code + "\r\n");
  EXPECT_EQ(view.opened_notes, std::vector<std::string>{Lang("Unit.des")});
  const std::vector<std::string> messages = Messages();
  // The key confirmation, the question about saving and the question about the notes.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1], "已成功生成加密单元代码！\r\r推荐将其保存为文件，以备应用程序工程调用，\r\r要将其保存为文件吗？");
  EXPECT_EQ(messages[2], "已成功将加密单元保存到：“" + view.module_file + "”文件中！\r\r要显示相关的使用说明吗？");
}

TEST_F(Modules, ResultCodesEndTheModule) {
  struct Case {
    const char* what;
    const char* line;
    std::function<void()> arrange;
    int code;
    std::size_t records;  // sets recorded before the failure
  };
  // A module reports a compile error through ErrorText, where a single function quotes the
  // compiler's own message.
  const Case cases[] = {
      {"a missing snippet", "#Gone#", [] {}, -1102, 1},
      {"a snippet of kind M", "#Bad#", [&] { Write("Bad.txt", "Exp=M\n@end\n"); }, -1103, 1},
      {"a snippet without a kind", "#Bad#", [&] { Write("Bad.txt", "Exp=\n@end\n"); }, -1103, 1},
      {"no master key", "#S1#", [&] { master.version = 0; }, -10192, 0},
      {"a compile error", "#S1#", [&] { compiler.fail_with = -174; }, -174, 0},
      {"a project that cannot be written", "#S1#", [&] { BlockProjectFile(); }, -1104, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases that expect a record start with S3, which compiles before the failing line is reached.
    // Its set stays in the project and in the compiled file after the failure.
    FailingModule(std::string(c.records == 0 ? "" : "#S3#\n") + c.line + "\n");
    c.arrange();
    Generate("Fail");
    EXPECT_EQ(Reports(), std::vector<std::string>{ErrorText(c.code)});
    EXPECT_EQ(Records().size(), c.records);
    if (c.records == 0)
      EXPECT_EQ(CompiledBytes(), "<missing>");
    else
      EXPECT_EQ(CompiledBytes().size(), 16 * c.records);
    // The code reaches the view only when the whole module succeeds, even if some sets were
    // already recorded.
    EXPECT_EQ(view.code, "old code");
  }
}

TEST_F(Modules, FilesThatCannotBeReadOrWrittenAreNamed) {
  std::filesystem::create_directory(Lang("Dir.txt"));  // a snippet there, but no file to read
  struct Case {
    const char* what;
    const char* lines;
    std::function<void()> arrange;
    std::string message;
    std::size_t records;  // sets recorded before the failure
  };
  // These failures name the file instead of giving a result code. In the first case S3 has been
  // recorded by then, so one set remains.
  const Case cases[] = {
      {"a snippet that cannot be read", "#S3#\n#Dir#\n", [] {}, "无法打开或读取文件“" + Lang("Dir.txt") + "”！", 1},
      {"a compiled file that cannot be written", "#S1#\n", [&] { std::filesystem::create_directory(compiled); },
       "操作文件出错，不能保存到文件：" + compiled, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FailingModule(c.lines);
    c.arrange();
    Generate("Fail");
    EXPECT_EQ(Reports(), std::vector<std::string>{c.message});
    EXPECT_EQ(view.prompt.shown.back().caption, "警告");
    EXPECT_EQ(Records().size(), c.records);
    EXPECT_EQ(view.code, "old code");
  }
}

TEST_F(Modules, NamesAreMatchedWithoutRegardToCase) {
  // A project copied from a platform whose names ignore case: DEMO.ZPR beside DEMO.EXP.
  std::filesystem::remove(project);
  std::filesystem::remove(compiled);
  work.write_file("DEMO.ZPR", "");
  // The sixteen bytes show which file was found: the new set goes to position 16 behind them,
  // while a newly made file would give position 0.
  work.write_file("DEMO.EXP", std::string(16, '\x01'));
  ASSERT_TRUE(document.Open(work.file("DEMO.ZPR")));
  // The function and its snippet named in other cases than their files.
  Write("Lower.txt", "Exp=M\n@end\n#s1#\n");
  Generate("lower");
  EXPECT_EQ(Messages().size(), 3u);  // the key, saving, the notes: no failure
  // Records() reads demo.zpr, so this project has to be read by its own name.
  const auto records = ReadProjectFile(work.file("DEMO.ZPR"));
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ(records->at(0).position, "16");
  EXPECT_EQ(work.read_file("DEMO.EXP").size(), 32u);
  EXPECT_FALSE(std::filesystem::exists(work.file("DEMO.Exp")));
  // This module has no Statement_S1 line, so $S1$ stays in the text.
  EXPECT_EQ(view.code.rfind("<S1 16 $S1$ [", 0), 0u) << view.code;
}

TEST_F(Modules, ChoicesTheUserMakes) {
  Write("Plain.txt", "Exp=M\nModuleFileName=Unit\n@end\nplain\n");
  Write("Plain.des", "notes\n");
  // Declining the notes.
  view.prompt.answers = {PromptAnswer::Ok, PromptAnswer::Yes, PromptAnswer::No};
  Generate("Plain");
  EXPECT_EQ(view.code, "plain");
  ASSERT_EQ(view.save_requests.size(), 1u);
  // The module file name has no extension, so the filter offers all files and the dialog gets no
  // default suffix.
  EXPECT_EQ(view.save_requests[0].filter, "所有文件(*.*)");
  EXPECT_EQ(view.save_requests[0].default_suffix, "");
  EXPECT_EQ(view.save_requests[0].file_name, "Tarvel");
  EXPECT_EQ(Read(view.module_file), "plain\r\n");
  EXPECT_TRUE(view.opened_notes.empty());
  EXPECT_EQ(CompiledBytes(), "");  // no snippet, nothing compiled

  // Not saving, and cancelling the save dialog.
  std::filesystem::remove(view.module_file);
  view.prompt.answers = {PromptAnswer::Ok, PromptAnswer::No};
  Generate("Plain");
  view.prompt.answers = {PromptAnswer::Ok, PromptAnswer::Yes};
  view.module_file.clear();
  Generate("Plain");
  // Of the last two runs only the cancelled one opened the dialog; the run that declined saving
  // added no request.
  EXPECT_EQ(view.save_requests.size(), 2u);
  EXPECT_EQ(Read(work.file("saved.c")), "<missing>");

  // Key codes that are no key codes end it with their message.
  for (const auto& [bad, code] : {std::pair{"0123ABC", -10009}, std::pair{"0123ABCG", -10010}}) {
    view.prompt.shown.clear();
    view.prompt.answers.clear();
    code1 = bad;
    view.code = "old code";
    Generate("Unit");
    EXPECT_EQ(Reports(), std::vector<std::string>{ErrorText(code)});
    EXPECT_EQ(view.code, "old code");
    EXPECT_EQ(CompiledBytes(), "");
  }
}

// Modules of kind X, whose class name is the stem of the file the user picks. The save dialog
// therefore comes before any set is compiled.
class LimitedModules : public Modules {
 protected:
  LimitedModules() {
    // The placeholder is spelled in three ways across these files, and each has to become the
    // class name.
    Write("Ltd.txt",
          "Exp=X\nModuleFileName=Limited.c\nHFileExt=.hpp\n@end\nclass @BmClass {\n#S1#\n} // @bmclass\n");
    Write("Ltd.h", "header of @BMCLASS\n");
    Write("Ltd.smp", "use @BmClass\n");
    Write("Ltd.des", "notes\n");
    view.module_file = work.file("Guard.c");
  }
};

TEST_F(LimitedModules, TheClassNameComesFromTheChosenFile) {
  Generate("Ltd");
  ASSERT_EQ(view.save_requests.size(), 1u);
  EXPECT_EQ(view.save_requests[0].file_name, "Limited.c");
  EXPECT_EQ(view.code.rfind("class Guard {\r\n<S1 0 $S1$ [", 0), 0u) << view.code;
  EXPECT_TRUE(view.code.ends_with("} // Guard")) << view.code;
  EXPECT_EQ(Read(work.file("Guard.c")), view.code + "\r\n");
  // The header goes beside the chosen file, with HFileExt in place of its extension.
  EXPECT_EQ(Read(work.file("Guard.hpp")), "header of Guard\r\n");
  EXPECT_EQ(view.sample, "use Guard");
  EXPECT_EQ(view.opened_notes, std::vector<std::string>{Lang("Ltd.des")});
  EXPECT_EQ(Records().size(), 1u);
  const std::vector<std::string> messages = Messages();
  // The first is the key confirmation. The question about saving is missing because the file was
  // chosen beforehand.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "已成功生成“功能限制版”加密单元代码，并已将其保存到：“" + work.file("Guard.c") +
                             "”文件中！\r\r警告：如果要继续生成另一“功能限制版”加密单元，必须重新选择另一条密匙，"
                             "并重新建另一加密工程文件后，再进行生成操作！\r\r要显示相关的使用说明吗？");
}

TEST_F(LimitedModules, WhatEndsItEarly) {
  // Cancelling the save dialog compiles nothing.
  view.module_file.clear();
  // The class name is still unknown at this point, so a cancelled dialog must leave the project
  // and compiled file as they were.
  Generate("Ltd");
  EXPECT_EQ(CompiledBytes(), "");
  EXPECT_EQ(Records().size(), 0u);
  EXPECT_EQ(view.code, "old code");

  // A header extension of 10 characters or more writes no header.
  view.module_file = work.file("Guard.c");
  // ".headerext" is exactly ten characters with its dot, the shortest extension that is refused.
  // The module file is still written.
  Write("Ltd.txt", "Exp=X\nHFileExt=.headerext\n@end\n@BmClass\n");
  Generate("Ltd");
  EXPECT_EQ(Read(work.file("Guard.c")), "Guard\r\n");
  EXPECT_EQ(Read(work.file("Guard.headerext")), "<missing>");

  // Without the header template the module is shown but not written.
  std::filesystem::remove(work.file("Guard.c"));
  std::filesystem::remove(Lang("Ltd.h"));
  Write("Ltd.txt", "Exp=X\nHFileExt=.h\n@end\n@BmClass\n");
  // Cleared so that Reports holds only this run's message.
  view.prompt.shown.clear();
  Generate("Ltd");
  EXPECT_EQ(view.code, "Guard");
  EXPECT_EQ(Reports(), std::vector<std::string>{"文件“" + Lang("Ltd.h") + "”不存在，不能生成文件“" +
                                                work.file("Guard.h") + "”！"});
  EXPECT_EQ(Read(work.file("Guard.c")), "<missing>");

  // A header template that cannot be read is named as such.
  std::filesystem::create_directory(Lang("Ltd.h"));
  view.prompt.shown.clear();
  Generate("Ltd");
  EXPECT_EQ(Reports(), std::vector<std::string>{"无法打开或读取文件“" + Lang("Ltd.h") + "”！"});
  EXPECT_EQ(Read(work.file("Guard.c")), "<missing>");
}

// The language folder of Java: what javac and the Java binding take.
class JavaGenerator : public Generator {
 protected:
  // The folder name "Java" is what sets this fixture apart; the same steps in folder L write names
  // unescaped and accept any position tested.
  JavaGenerator() : Generator("Java") {
    Write("Add.txt", "Exp=+\n@end\nfile(\"@f\", (short) @p)\n");
    Write("Add.smp", "@2 @3\n");
    Write("Unit.txt", "Exp=M\n@end\n#S1#\n");
    Write("S1.txt", "Exp=+\n@end\nfile(\"@f\", (short) @p)\n");
    // HFileExt has no leading dot here, so it follows the stem directly: 授权 gives 授权Api.java.
    Write("Ltd.txt", "Exp=X\nHFileExt=Api.java\n@end\nclass @BmClass {\n#S1#\n}\n");
    Write("Ltd.h", "interface @BmClassApi {}\n");
    Write("Ltd.smp", "@BmClass.api()\n");
  }
};

TEST_F(JavaGenerator, NamesReachTheCodeInAscii) {
  // javac reads the code in its default encoding: every other character as a \u escape.
  ASSERT_TRUE(document.New(work.file("加密工程.zpr")));
  Generate("Add");
  EXPECT_EQ(view.code, "file(\"\\u52a0\\u5bc6\\u5de5\\u7a0b.Exp\", (short) 0)");
  EXPECT_EQ(view.sample, "\\u52a0\\u5bc6\\u5de5\\u7a0b.Exp \\u52a0\\u5bc6\\u5de5\\u7a0b.Exp");

  view.module_file = work.file("授权.java");
  Generate("Ltd");
  // The position is 16 because Add has already put a set into the same project.
  EXPECT_EQ(view.code.rfind("class \\u6388\\u6743 {\r\nfile(\"\\u52a0\\u5bc6\\u5de5\\u7a0b.Exp\", (short) 16)", 0), 0u)
      << view.code;
  // The file on disk keeps its Chinese name; only the text inside it is escaped.
  EXPECT_EQ(Read(work.file("授权Api.java")), "interface \\u6388\\u6743Api {}\r\n");
  EXPECT_EQ(view.sample, "\\u6388\\u6743.api()");
}

TEST_F(JavaGenerator, SetsPastTheReachOfJavaAreRefused) {
  // The binding reads a set's position as 0 to 65535.
  struct Case {
    const char* function;
    std::size_t compiled_size;
    bool generated;
  };
  // A new set starts where the compiled file ends, so a file of 65535 bytes still gives a position
  // that fits and one of 65536 does not. The set's own bytes may lie beyond the limit.
  const Case cases[] = {
      {"Add", 65535, true}, {"Add", 65536, false}, {"Unit", 65535, true}, {"Unit", 65536, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " after " + std::to_string(c.compiled_size));
    // Without the old project, the record count of a case cannot include sets from the one before.
    std::filesystem::remove(project);
    work.write_file("demo.Exp", std::string(c.compiled_size, '\x5A'));
    // A fresh view drops the prompts and naming requests of the previous case, which the checks
    // below would otherwise count.
    view = FakeView();
    view.module_file = work.file("Unit.java");
    Generate(c.function);
    EXPECT_EQ(Records().size(), c.generated ? 1u : 0u);
    EXPECT_EQ(CompiledBytes().size(), c.compiled_size + (c.generated ? 16 : 0));
    if (!c.generated) {
      EXPECT_EQ(Reports(), std::vector<std::string>{ErrorText(kSetPastJavaReach)});
      // The refusal comes before the naming dialog, so the user is not asked to name a set that
      // cannot be used.
      EXPECT_TRUE(view.naming_requests.empty());
    }
  }
}

TEST_F(Generator, OtherLanguagesTakeNamesAndPositionsAsTheyAre) {
  ASSERT_TRUE(document.New(work.file("加密工程.zpr")));
  // This is the size that Java refuses, and here the set is placed at 65536.
  work.write_file("加密工程.Exp", std::string(65536, '\x5A'));
  Write("Add.txt", "Exp=+\n@end\nfile(\"@f\", @p)\n");
  Generate("Add");
  EXPECT_EQ(view.code, "file(\"加密工程.Exp\", 65536)");
}

}  // namespace
}  // namespace keytool
