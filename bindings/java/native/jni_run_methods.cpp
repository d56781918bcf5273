// Native methods of com.tarnwick.jbelmarex: runs, deciphering and the decode key.
#include "buffer_decipher.h"
#include "code_runs.h"
#include "com_tarnwick_jbelmarex.h"
#include "decode_key_methods.h"
#include "jni_text.h"

using namespace jbelmarex;

namespace {

// Only the low 8 bits of each register argument count.
keyaccess::KeyRegisters registers_of(jint a, jint b, jint c, jint d) {
  // For example, 258 becomes 2 and -1 becomes 255.
  return {std::uint8_t(a), std::uint8_t(b), std::uint8_t(c), std::uint8_t(d)};
}

}  // namespace

// Java sees this as Cal_2. The shorts are reinterpreted as unsigned before they widen, so -32768
// means 32768 and -1 means 65535. The file name is converted to UTF-8, while the key path is GBK
// like the other texts.
JNIEXPORT jint JNICALL Java_com_tarnwick_jbelmarex_Cal_12(JNIEnv* env, jclass, jstring codeFile,
                                                          jshort offset, jshort length, jint A, jint B,
                                                          jint C, jint D, jstring keyPath, jint maxBlocks) {
  return run_compiled_file(file_name_from_java(env, codeFile), std::uint16_t(offset), std::uint16_t(length),
                           registers_of(A, B, C, D), gbk_from_java(env, keyPath), maxBlocks);
}

// Runs what SetBufSize and SetBuf have prepared; until the first SetBufSize the buffer has no
// bytes.
JNIEXPORT jint JNICALL Java_com_tarnwick_jbelmarex_CalculateEx_12(JNIEnv* env, jclass, jint A, jint B,
                                                                  jint C, jint D, jstring keyPath,
                                                                  jint maxBlocks) {
  return run_code_buffer(registers_of(A, B, C, D), gbk_from_java(env, keyPath), maxBlocks);
}

// Has to come before Cal_2 when the compiled set was enciphered under the key kept in memory bytes
// 0 to 7, because Cal_2 takes whichever decode key is stored at that moment.
JNIEXPORT jint JNICALL Java_com_tarnwick_jbelmarex_ReadStoredDecodeKey(JNIEnv* env, jclass,
                                                                       jstring keyPath) {
  return read_stored_decode_key(gbk_from_java(env, keyPath));
}

// Replaces the decode key for all later Cal_2 calls in the process, whichever thread makes them,
// and reports no result.
JNIEXPORT void JNICALL Java_com_tarnwick_jbelmarex_SetDecodeKeyFromHex(JNIEnv* env, jclass,
                                                                       jstring hexKey1, jstring hexKey2) {
  set_decode_key_from_hex(gbk_from_java(env, hexKey1), gbk_from_java(env, hexKey2));
}

// The two texts serve this call alone and leave the stored decode key unchanged.
JNIEXPORT jint JNICALL Java_com_tarnwick_jbelmarex_E_1Dec_16(JNIEnv* env, jclass, jstring hexKey1,
                                                             jstring hexKey2, jstring keyPath) {
  return decipher_code_buffer(gbk_from_java(env, hexKey1), gbk_from_java(env, hexKey2),
                              gbk_from_java(env, keyPath));
}
