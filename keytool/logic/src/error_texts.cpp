/*
 * Turns numeric result codes into the Chinese messages meant for the user. ErrorText looks a code
 * up in a map that is built once, on first use, and appends the number so that a reported message
 * can be traced back to its code. The remaining functions put a path or file name into a fixed
 * sentence and carry no code.
 */
#include "keytool/error_texts.h"

#include <map>

#include "keytool/result_codes.h"

namespace keytool {
namespace {

// Built at program start, since KeyModelName is joined in at run time; the two entries that use it
// differ only in what follows it. Table() copies it, so ErrorText must not be called from the
// static initialisers of other files, which may run before this string exists.
const std::string kNoKeyPrefix = std::string("计算机中没有发现") + KeyModelName + "加密锁";

// The local static is filled by the first caller, and C++ guards that against two threads entering
// at once. Keys are partly literals and partly named constants; were two of them equal, the map
// would keep one entry and drop the other without an error, so a new code has to be checked
// against both groups.
const std::map<std::int32_t, std::string>& Table() {
  // Every entry ends with the code, appended below; kPasswordUnread alone has none.
  static const std::map<std::int32_t, std::string> table = {
      {-1, "控制码错误！"},
      {-2, "操作加密锁失败！原因可能是无加密锁或版本不正确。"},
      {-3, "运算表达式中的常量只能在0至255之间，请修正。"},
      {-11, "运算表达式中不存在合法寄存器符号，请修正。"},
      {-20, "你输入多于8条的运算表达式，请修正。"},
      {-32, "时钟锁失效！"},
      {-34, "修改密码时后半部分未能写入，加密锁中的密码可能是新密码的前半部分与原密码的后半部分，也可能已是新密码！"},
      {-46, "输入的参数不能为空或字符串长度为零！"},
      {-47, "写加密锁储存器时其地址不在有效的地址范围内！"},
      {-55, "操作时钟锁失败！"},
      {-77, "储存器的段操作不在范围内！"},
      {-81, "读写储存器时，地址超出有效范围！"},
      {-82, "加密锁储存器失效，该锁可能不带存储器，或读写密码不正确！"},
      {-83, "加密锁储存器失效，该锁可能不带存储器，或读写密码不正确！"},
      {-87, "读写储存器时，一次读取或写入的长度超出有效范围！"},
      {-88, "读加密锁储存器块操作时块长度过大！"},
      {-89, "写加密锁储存器块操作时块长度过大！"},
      {-92, kNoKeyPrefix + "，原因可能是无加密锁或版本不正确！"},
      {-93, "与加密锁写通讯时失败！"},
      {-94, "与加密锁写通讯时失败！"},
      {-95, "操作加密锁失败！"},
      {-98, "输入的字符串不能为空！"},
      {-101, "运算表达式中缺少“=”符号，请修正。"},
      {-102, "运算表达式中缺少“+-^~|&<>”运算符号，请修正。"},
      {-103, "运算表达式中缺少“=”符号，请修正。"},
      {-104, "不能获取数组的下限！"},
      {-128, "传递的数组元素小于8！"},
      {-160, "找不到指定的动态库！"},
      {-161, "无法取得操作加密锁所需的信号量，不能操作加密锁！"},
      {-174, "运算表达式中右边均为常量，请修正。"},
      {-175, "运算表达式中左边的第一个变量不能为常量，请修正。"},
      {-192, "设置数据时加密缓冲区溢出！"},
      {-193, "读取数据时加密缓冲区溢出！"},
      {-196, "不能建立AES表！"},
      {-197, "字符串长度大于16！"},
      {-198, "读取数据时缓冲区溢出！"},
      {-199, "设置数据时缓冲区溢出！"},
      {-201, "加密文件不存在或无法打开加密文件。"},
      {-203, "无法读取文件。"},
      {-204, "无法读取文件。"},
      {-205, "写文件失败！"},
      {-206, "无法生成或打开新的文件！"},
      {-213, "加密的字符串长度大于256，无法转换文件！"},
      {-257, "在Windows NT下不能打开端口，错误原因可能是未安装驱动程序，或安装驱动程序失败。"},
      {-301, "跳转语句中不存在==或>=或<=符号，请修正。"},
      {-302, "跳转语句的表达式中不存在“to”符号，请修正。"},
      {-303, "运算表达式中不存在goto符号，请修正。"},
      {-555, "不存在加密锁！"},
      {-557, "找不到指定的目录！"},
      {-973, "条件跳转语句中的常数只能在0-3之间，请修正。"},
      {-974, "条件跳转语句的跳转范围只能在－7至7之间，请修正。"},
      {-975, "goto跳转语句的跳转范围只能在－127至127之间，请修正。"},
      {-976, "运算表达式中有语句过长，请修正。"},
      {-977, "运算表达式中的寄存器符号、数值或跳转标号过长，请修正。"},
      {-978, "编译缓冲区长度不足或与运算表达式的条数不相符！"},
      {-979, "运算表达式或参数的字符串过长！"},
      {-1001, "控制码错误或跳转语句不正确返回！"},
      {kEmptyKeyList, "加密运算表达式为空！"},
      {kSnippetMissing, "指定文件不存在！"},
      {kSnippetWithoutKind, "文件缺少标记符！"},
      {kProjectFileUnwritable, "不能操作工程文件！"},
      {-1105, "加密运算指令集不能通过编译！"},
      {-1161, "操作加密锁循环超时！"},
      {kMemoryProbeNotRead, "加密锁存储器无效，不存在E型用户锁！"},
      {kMemoryNotRestored, "测试储存器时，将原值写回发生错误！"},
      {kNoFileToConvert, "没有发现要转换的加密文件！"},
      {kCustomKeyUnread, "未能获取自定义密匙信息！"},
      {kClockKeyNeverSet, "当前时钟锁并未曾在本系统设置过，现在尝试使用初始密码“5A3C9E17-5A3C9E17”进行下面的操作！"},
      {kKeyCodeLength, "密匙错误，密匙码长度不正确！"},
      {kKeyCodeNotHex, "密匙错误，密匙码必需为十六进制字符串！"},
      {kEncipherFailed, "加密不成功！"},
      {kDecipherFailed, "解密不成功！"},
      {kMemoryVerifyFailed, "读写加密锁EPROM存储器校验错误！"},
      {kRunFromCdRom, "当前程序不能在光盘中运行，请将该程序目录下的所有文件拷贝到硬盘，并去除只读属性后，在硬盘中运行该程序！"},
      {kLibraryNotLoaded, "加载动态链接库失败！"},
      {kNoRegisterEntry, "调用动态链接注册函数失败！"},
      {kLibraryMissing, "安装或注册的动态链接库文件不存在！"},
      {kLibraryNotCopied, "安装或注册动态链接库时发生错误！"},
      {kSegmentCountMismatch, "数据段列表与对应的值列表数目不相符！"},
      {kSetPastJavaReach, "Java 程序只能运行加密文件前 64K 字节中（位置 0～65535）的指令集，当前工程的加密文件已超出，"
               "不能再为它生成 Java 代码！请新建另一加密工程文件后，再进行生成操作！"},
      {kNoModelKey, kNoKeyPrefix + "！"},
      {kNoMasterKey, "计算机中没有发现主锁，无法完成下面操作！"},
      {kNoKeyFound, "计算机中没有发现加密锁！"},
  };
  return table;
}

}  // namespace

std::string ErrorText(std::int32_t code) {
  if (code == kPasswordUnread) return "获取密码失败！";
  const auto& table = Table();
  const auto found = table.find(code);
  // One branch is a std::string and the other a literal, so the conditional yields a temporary
  // string, a copy even for a found entry; binding it to a const reference keeps it alive to the
  // end of the function. A code without an entry gets the general text and still shows its number.
  const std::string& words =
      found != table.end() ? found->second : "程序运行时发生错误！如有疑问请与软件开发商联系。";
  // For example, -93 gives “与加密锁写通讯时失败！返回码：-93”.
  return words + "返回码：" + std::to_string(code);
}

// The path goes between the quotation marks as it was passed, with no check that the file exists.
std::string ReadFailureText(const std::string& path) { return "无法打开或读取文件“" + path + "”！"; }

std::string CreateFailureText(const std::string& path) { return "无法创建文件“" + path + "”！"; }

std::string HelpFailureText(const std::string& path) { return "无法显示帮助文件“" + path + "”！"; }

std::string NotesFailureText(const std::string& path) { return "无法显示使用说明文件“" + path + "”！"; }

std::string DatabaseFailureText(const std::string& file) {
  return "读写数据库文件“" + file + "”时出错，该文件可能已损坏或正被其它程序使用！";
}

}  // namespace keytool
