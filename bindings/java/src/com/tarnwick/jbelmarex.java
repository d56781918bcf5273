package com.tarnwick;

/**
 * User keys for Java programs: finding keys, their identity and memory, deciphering in the
 * key, and runs of compiled instruction sets.
 *
 * <p>The methods are static, so they can be called on the class or on an instance alike.
 * Their state (the last error, the code buffer, the decode key and the registers after the
 * last run) belongs to the native library and is shared by every thread and object of the
 * process. A key path is the text that {@link #FindPort} returns; the empty text (or null)
 * selects the first user key found. Results are 0 or a negative code unless a method says
 * otherwise; no method throws.
 */
public class jbelmarex {
    static {
        System.loadLibrary("jbelmarex");
    }

    /** Path of the index-th user key (from 0), or the empty text; the code in get_LastError. */
    public static native String FindPort(int index);

    /** The key's version byte, or a negative code. */
    public static native int GetVersionEx(String keyPath);

    /** The key's 32-bit identifier, or a negative code; check get_LastError. */
    public static native int GetIDEx(String keyPath);

    /** Memory byte at address (0 to 511), or on failure its code as a byte; see get_LastError. */
    public static native byte BReadEx(int address, String keyPath);

    /** Writes the low 8 bits of value at address (0 to 511). */
    public static native int BWriteEx(int value, int address, String keyPath);

    /**
     * Memory bytes start to start + length - 1 (up to byte 494) as text, zero bytes left out;
     * the empty text on failure, with the code in get_LastError.
     */
    public static native String BReadString(int start, int length, String keyPath);

    /**
     * Writes the text's GBK bytes from start on (up to byte 494). Returns the number of the
     * text's GBK bytes in every case; get_LastError tells whether they were written (0) or
     * what failed. A failing write leaves the bytes before it written.
     */
    public static native int BWriteString(String text, int start, String keyPath);

    /**
     * Deciphers length bytes at offset of the compiled file in the key under the decode key,
     * then runs them block by block (at most maxBlocks when it is not 0). The registers
     * afterwards through get_A to get_D. offset and length count from 0 to 65535 (pass
     * (short) 40000 for 40000), so a set must start within the file's first 64 KiB.
     */
    public static native int Cal_2(String codeFile, short offset, short length, int A, int B,
                                   int C, int D, String keyPath, int maxBlocks);

    /** Deciphers code buffer bytes 0 to 15 in the key under the key of two hexadecimal texts. */
    public static native int E_Dec_6(String hexKey1, String hexKey2, String keyPath);

    /** Runs the code buffer block by block (at most maxBlocks when it is not 0). */
    public static native int CalculateEx_2(int A, int B, int C, int D, String keyPath, int maxBlocks);

    /**
     * Stores the low 8 bits of value at code buffer byte pos and returns value; a position
     * outside the buffer stores nothing and returns -81.
     */
    public static native byte SetBuf(int pos, byte value);

    /** Replaces the code buffer by a zero-filled one of size bytes; 0 when it was not replaced. */
    public static native int SetBufSize(int size);

    public static native byte get_A();

    public static native byte get_B();

    public static native byte get_C();

    public static native byte get_D();

    public static native int get_LastError();

    /** Loads the decode key from memory bytes 0 to 7 of the key. */
    public static native int ReadStoredDecodeKey(String keyPath);

    /** Sets the decode key from two hexadecimal texts. */
    public static native void SetDecodeKeyFromHex(String hexKey1, String hexKey2);
}
