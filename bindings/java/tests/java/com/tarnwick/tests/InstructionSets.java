package com.tarnwick.tests;

import java.nio.file.Files;
import java.nio.file.Path;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.security.GeneralSecurityException;
import javax.crypto.Cipher;
import javax.crypto.spec.SecretKeySpec;

/** Instruction blocks for the user key's register machine, and their compiled form. */
final class InstructionSets {
    private InstructionSets() {}

    // Registers A to D as destination (bits 7-6) and source (bits 5-4) of an operation byte.
    static final int A = 0, B = 1, C = 2, D = 3;
    private static final int FILLER = 0x0C;

    /** R[t] = R[r] + x */
    static int[] add(int t, int r, int x) {
        return new int[] {t << 6 | r << 4, x};
    }

    /** R[t] = R[r] ^ x */
    static int[] xor(int t, int r, int x) {
        return new int[] {t << 6 | r << 4 | 0x8, x};
    }

    /** R[t] = x */
    static int[] load(int t, int x) {
        return new int[] {t << 6 | 0xA, x};
    }

    /** One 16-byte block of up to eight operations, the rest filler. */
    static byte[] block(int[]... operations) {
        byte[] block = new byte[16];
        for (int slot = 0; slot < 8; ++slot) {
            int[] op = slot < operations.length ? operations[slot] : new int[] {FILLER, 0};
            block[2 * slot] = (byte) op[0];
            block[2 * slot + 1] = (byte) op[1];
        }
        return block;
    }

    static byte[] concat(byte[]... parts) {
        int length = 0;
        for (byte[] part : parts) length += part.length;
        byte[] all = new byte[length];
        int at = 0;
        for (byte[] part : parts) {
            System.arraycopy(part, 0, all, at, part.length);
            at += part.length;
        }
        return all;
    }

    /** The 8-byte key of two hexadecimal texts, each value most significant byte first. */
    static byte[] keyOf(String hex1, String hex2) {
        long first = Long.parseLong(hex1, 16), second = Long.parseLong(hex2, 16);
        byte[] key = new byte[8];
        for (int i = 0; i < 4; ++i) {
            key[i] = (byte) (first >>> (24 - 8 * i));
            key[4 + i] = (byte) (second >>> (24 - 8 * i));
        }
        return key;
    }

    /** What the master key makes of a set under a custom key: DES on each 8-byte piece. */
    static byte[] encipher(byte[] plain, byte[] key) {
        try {
            Cipher des = Cipher.getInstance("DES/ECB/NoPadding");
            des.init(Cipher.ENCRYPT_MODE, new SecretKeySpec(key, "DES"));
            return des.doFinal(plain);
        } catch (GeneralSecurityException e) {
            throw new IllegalStateException(e);
        }
    }

    /** Writes the file, making its folder first when it is missing. */
    static Path write(Path file, byte[] bytes) {
        try {
            Files.createDirectories(file.getParent());
            return Files.write(file, bytes);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    static void fillCodeBuffer(byte[] bytes) {
        if (com.tarnwick.jbelmarex.SetBufSize(bytes.length) == 0) throw new IllegalStateException("no buffer");
        for (int i = 0; i < bytes.length; ++i) com.tarnwick.jbelmarex.SetBuf(i, bytes[i]);
    }
}
