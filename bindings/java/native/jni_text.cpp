#include "jni_text.h"

#include <string_view>

#include "platform/codepage.h"

namespace jbelmarex {

namespace {

// A failing VM call (out of memory) leaves an exception pending; the binding throws none.
void drop_pending_exception(JNIEnv* env) {
  if (env->ExceptionCheck()) env->ExceptionClear();
}

// The string's UTF-16 characters converted by `convert`; the empty text for null or empty.
template <class Convert>
std::string from_java(JNIEnv* env, jstring text, Convert convert) {
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  if (length <= 0) return {};
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (!chars) {
    drop_pending_exception(env);
    return {};
  }
  static_assert(sizeof(jchar) == sizeof(char16_t));
  std::string converted = convert(std::u16string_view(reinterpret_cast<const char16_t*>(chars), std::size_t(length)));
  env->ReleaseStringChars(text, chars);
  return converted;
}

}  // namespace

std::string gbk_from_java(JNIEnv* env, jstring text) { return from_java(env, text, platform::utf16_to_gbk); }

std::string file_name_from_java(JNIEnv* env, jstring name) {
  return from_java(env, name, platform::utf16_to_utf8);
}

jstring java_from_gbk(JNIEnv* env, const std::string& gbk) {
  jstring result = nullptr;
  if (gbk.empty()) {
    result = env->NewStringUTF("");
  } else {
    const std::u16string utf16 = platform::gbk_to_utf16(gbk);
    result = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), jsize(utf16.size()));
  }
  if (!result) drop_pending_exception(env);
  return result;
}

}  // namespace jbelmarex
