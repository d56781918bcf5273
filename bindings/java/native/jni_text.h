// Java strings to and from the system's GBK texts, and file names from Java. Conversions are
// sized by their result, so no text can overrun a buffer, and no Java exception is left
// pending.
#pragma once
#include <jni.h>

#include <string>

namespace jbelmarex {

// A null or empty Java string becomes the empty text; characters that GBK lacks become '?'.
std::string gbk_from_java(JNIEnv* env, jstring text);
// A file name crosses in the file system's encoding (UTF-8), so that every name Java can
// open reaches its file; a null or empty Java string becomes the empty name.
std::string file_name_from_java(JNIEnv* env, jstring name);
// The empty text goes back as "" made from modified UTF-8, others through UTF-16.
jstring java_from_gbk(JNIEnv* env, const std::string& gbk);

}  // namespace jbelmarex
