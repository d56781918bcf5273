// Native methods of com.tarnwick.jbelmarex: keys, identity, memory and the last error.
#include "com_tarnwick_jbelmarex.h"
#include "jni_text.h"
#include "key_methods.h"
#include "module_state.h"

using namespace jbelmarex;

// When no key is found, Java gets an empty string, and get_LastError has the code.
JNIEXPORT jstring JNICALL Java_com_tarnwick_jbelmarex_FindPort(JNIEnv* env, jclass, jint index) {
  return java_from_gbk(env, find_port(index));
}

JNIEXPORT jint JNICALL Java_com_tarnwick_jbelmarex_GetVersionEx(JNIEnv* env, jclass, jstring keyPath) {
  return get_version(gbk_from_java(env, keyPath));
}

// The identifier and a failure code share the return value; get_LastError is 0 after a success.
JNIEXPORT jint JNICALL Java_com_tarnwick_jbelmarex_GetIDEx(JNIEnv* env, jclass, jstring keyPath) {
  return get_id(gbk_from_java(env, keyPath));
}

// A memory byte of 200 arrives as -56, so a negative result is not by itself a failure;
// get_LastError decides.
JNIEXPORT jbyte JNICALL Java_com_tarnwick_jbelmarex_BReadEx(JNIEnv* env, jclass, jint address,
                                                             jstring keyPath) {
  return read_byte(address, gbk_from_java(env, keyPath));
}

// Only the low 8 bits of value are written: 300 stores 44.
JNIEXPORT jint JNICALL Java_com_tarnwick_jbelmarex_BWriteEx(JNIEnv* env, jclass, jint value,
                                                             jint address, jstring keyPath) {
  return write_byte(value, address, gbk_from_java(env, keyPath));
}

JNIEXPORT jstring JNICALL Java_com_tarnwick_jbelmarex_BReadString(JNIEnv* env, jclass, jint start,
                                                                   jint length, jstring keyPath) {
  return java_from_gbk(env, read_string(start, length, gbk_from_java(env, keyPath)));
}

// The result counts GBK bytes, not Java characters: two Chinese characters give 4, and the next
// free address is start + 4.
JNIEXPORT jint JNICALL Java_com_tarnwick_jbelmarex_BWriteString(JNIEnv* env, jclass, jstring text,
                                                                 jint start, jstring keyPath) {
  return write_string(gbk_from_java(env, text), start, gbk_from_java(env, keyPath));
}

// One value serves the whole process, so a call on another thread may replace it before it is
// read.
JNIEXPORT jint JNICALL Java_com_tarnwick_jbelmarex_get_1LastError(JNIEnv*, jclass) {
  return last_error();
}
