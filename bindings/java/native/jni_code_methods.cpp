// Native methods of com.tarnwick.jbelmarex: the code buffer and the registers of the last run.
#include "code_buffer.h"
#include "com_tarnwick_jbelmarex.h"
#include "keycore/user_key_commands.h"
#include "module_state.h"

using namespace jbelmarex;

// A stored byte comes back as a signed one, so 0xFF returns -1. A position outside the buffer
// returns the error code narrowed to a byte.
JNIEXPORT jbyte JNICALL Java_com_tarnwick_jbelmarex_SetBuf(JNIEnv*, jclass, jint pos, jbyte value) {
  if (!code_buffer().store(pos, std::uint8_t(value))) return jbyte(keyaccess::kAddressOutOfRange);
  return value;
}

// Here 1 means success and 0 failure. Earlier contents are lost even when the size stays the same.
JNIEXPORT jint JNICALL Java_com_tarnwick_jbelmarex_SetBufSize(JNIEnv*, jclass, jint size) {
  return code_buffer().replace(size) ? 1 : 0;
}

// In JNI names _1 stands for an underscore, so Java calls this get_A. A register of 200 arrives as
// -56.
JNIEXPORT jbyte JNICALL Java_com_tarnwick_jbelmarex_get_1A(JNIEnv*, jclass) {
  return jbyte(key_register_block().registers().a);
}

JNIEXPORT jbyte JNICALL Java_com_tarnwick_jbelmarex_get_1B(JNIEnv*, jclass) {
  return jbyte(key_register_block().registers().b);
}

JNIEXPORT jbyte JNICALL Java_com_tarnwick_jbelmarex_get_1C(JNIEnv*, jclass) {
  return jbyte(key_register_block().registers().c);
}

// Each getter takes its own snapshot, so a run finishing between two calls can mix registers of
// two runs.
JNIEXPORT jbyte JNICALL Java_com_tarnwick_jbelmarex_get_1D(JNIEnv*, jclass) {
  return jbyte(key_register_block().registers().d);
}
