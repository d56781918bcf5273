package com.tarnwick.tests;

import static com.tarnwick.tests.InstructionSets.A;
import static com.tarnwick.tests.InstructionSets.B;
import static com.tarnwick.tests.InstructionSets.C;
import static com.tarnwick.tests.InstructionSets.D;
import static com.tarnwick.tests.InstructionSets.add;
import static com.tarnwick.tests.InstructionSets.block;
import static com.tarnwick.tests.InstructionSets.concat;
import static com.tarnwick.tests.InstructionSets.load;
import static com.tarnwick.tests.InstructionSets.xor;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tarnwick.jbelmarex;
import java.nio.file.Path;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** Compiled sets read from a file, deciphered in the key and run block by block. */
class CompiledRunTest {
    private static final String CODE1 = "11223344", CODE2 = "55667788";
    private static final byte[] KEY = InstructionSets.keyOf(CODE1, CODE2);
    // A = A + 5, B = 0x42; then C = A ^ 0xFF, D = D + 1.
    private static final byte[] SET = concat(block(add(A, A, 5), load(B, 0x42)),
                                             block(xor(C, A, 0xFF), add(D, D, 1)));
    private static final byte[] COUNT_BLOCK = block(add(A, A, 1));

    @TempDir Path folder;
    private String key;

    @BeforeEach
    void provisionedKey() {
        SimKeys.clear();
        key = SimKeys.addProvisionedKey("k", 1, CODE1, CODE2);
        jbelmarex.SetDecodeKeyFromHex(CODE1, CODE2);
    }

    private String compiledFile(byte[] head, byte[] plainSet) {
        return InstructionSets.write(folder.resolve("set.Exp"),
                                     concat(head, InstructionSets.encipher(plainSet, KEY))).toString();
    }

    private static byte[] registers() {
        return new byte[] {jbelmarex.get_A(), jbelmarex.get_B(), jbelmarex.get_C(), jbelmarex.get_D()};
    }

    private static byte[] bytes(int... values) {
        byte[] bytes = new byte[values.length];
        for (int i = 0; i < values.length; ++i) bytes[i] = (byte) values[i];
        return bytes;
    }

    @Test
    void runsTheSetAtItsOffsetInTheFile() {
        String file = compiledFile(new byte[8], SET);
        assertEquals(0, jbelmarex.Cal_2(file, (short) 8, (short) 32, 0x101, 2, 3, 4, key, 0));
        assertArrayEquals(bytes(6, 0x42, 6 ^ 0xFF, 5), registers());
        assertEquals(0, jbelmarex.Cal_2(file, (short) 8, (short) 32, 1, 2, 3, 4, "", 0));
    }

    @ParameterizedTest
    @CsvSource({"2, -1161, 12", "3, 0, 13", "0, 0, 13", "-1, -1161, 10"})
    void theBlockLimitStopsTheRunAndKeepsWhatRan(int maxBlocks, int code, int a) {
        String file = compiledFile(new byte[0], concat(COUNT_BLOCK, COUNT_BLOCK, COUNT_BLOCK));
        assertEquals(code, jbelmarex.Cal_2(file, (short) 0, (short) 48, 10, 0, 0, 0, key, maxBlocks));
        assertEquals((byte) a, jbelmarex.get_A());
    }

    @Test
    void aSetShorterThanABlockRunsNothingAndTakesTheRegistersGiven() {
        String file = compiledFile(new byte[0], SET);
        for (short length = 0; length < 16; ++length) {
            assertEquals(0, jbelmarex.Cal_2(file, (short) 0, length, 9, 8, 7, length, key, 0));
            assertArrayEquals(bytes(9, 8, 7, length), registers());
        }
    }

    @Test
    void failuresBeforeTheRunLeaveTheRegistersOfTheLastRun() {
        String file = compiledFile(new byte[0], SET);
        assertEquals(0, jbelmarex.Cal_2(file, (short) 0, (short) 32, 1, 2, 3, 4, key, 0));
        byte[] last = registers();

        assertEquals(-201, jbelmarex.Cal_2(folder.resolve("none.Exp").toString(), (short) 0, (short) 32,
                                          0, 0, 0, 0, key, 0));
        SimKeys.fault("k", "--fail-send", "on");
        assertEquals(-93, jbelmarex.Cal_2(file, (short) 0, (short) 32, 0, 0, 0, 0, key, 0));
        assertArrayEquals(last, registers());
    }

    @ParameterizedTest
    @ValueSource(ints = {32768, 65504})
    void offsetsAndLengthsCountTo65535(int offset) {
        String file = compiledFile(new byte[offset], SET);
        assertEquals(0, jbelmarex.Cal_2(file, (short) offset, (short) 32, 1, 2, 3, 4, key, 0));
        assertArrayEquals(bytes(6, 0x42, 6 ^ 0xFF, 5), registers());
        // A length past 32767 is a length too: the set's two blocks run, then the limit stops it.
        assertEquals(-1161, jbelmarex.Cal_2(file, (short) offset, (short) 40000, 1, 2, 3, 4, key, 2));
        assertArrayEquals(bytes(6, 0x42, 6 ^ 0xFF, 5), registers());
    }

    @Test
    void aLengthPastTheEndOfTheFileReadsZeros() {
        String file = compiledFile(new byte[0], SET);
        String padded = InstructionSets.write(folder.resolve("padded.Exp"),
                                              concat(InstructionSets.encipher(SET, KEY), new byte[16])).toString();
        assertEquals(0, jbelmarex.Cal_2(padded, (short) 0, (short) 48, 1, 2, 3, 4, key, 0));
        byte[] withZeros = registers();
        assertEquals(0, jbelmarex.Cal_2(file, (short) 0, (short) 48, 1, 2, 3, 4, key, 0));
        assertArrayEquals(withZeros, registers());
    }

    @Test
    void compiledFilesAreFoundWhateverScriptTheirPathIsWrittenIn() {
        // 한 is not in GBK: only a name that crosses as the file system names files reaches it.
        Path place = folder.resolve("加密工程 한");
        String file = InstructionSets.write(place.resolve("工程.Exp"), InstructionSets.encipher(SET, KEY)).toString();
        assertEquals(0, jbelmarex.Cal_2(file, (short) 0, (short) 32, 1, 2, 3, 4, key, 0));
        assertArrayEquals(bytes(6, 0x42, 6 ^ 0xFF, 5), registers());
    }

    @Test
    void theDecodeKeyFromMemoryEqualsTheOneFromHexadecimalTexts() {
        // Any eight memory bytes: the key takes them as bytes 3, 2, 1, 0, 7, 6, 5, 4.
        SimKeys.setMemory("k", 0, bytes(0x01, 0x02, 0x03, 0xA4, 0xB5, 0x06, 0x07, 0x08));
        byte[] memoryKey = InstructionSets.keyOf("a4030201", "080706b5");
        String file = InstructionSets.write(folder.resolve("m.Exp"),
                                            InstructionSets.encipher(SET, memoryKey)).toString();

        assertEquals(0, jbelmarex.ReadStoredDecodeKey(key));
        assertEquals(0, jbelmarex.Cal_2(file, (short) 0, (short) 32, 1, 2, 3, 4, key, 0));
        byte[] fromMemory = registers();
        assertArrayEquals(bytes(6, 0x42, 6 ^ 0xFF, 5), fromMemory);

        jbelmarex.SetDecodeKeyFromHex("0", "0");
        jbelmarex.Cal_2(file, (short) 0, (short) 32, 1, 2, 3, 4, key, 0);
        assertEquals(false, java.util.Arrays.equals(fromMemory, registers()));

        jbelmarex.SetDecodeKeyFromHex("A4030201", "80706B5");  // either case, no leading zero
        assertEquals(0, jbelmarex.Cal_2(file, (short) 0, (short) 32, 1, 2, 3, 4, key, 0));
        assertArrayEquals(fromMemory, registers());
    }

    @Test
    void aFailedLoadOfTheDecodeKeyKeepsTheKeyItHad() {
        String file = compiledFile(new byte[0], SET);
        SimKeys.fault("k", "--fail-receive", "on");
        assertEquals(-94, jbelmarex.ReadStoredDecodeKey(key));
        SimKeys.fault("k", "--fail-receive", "off");
        assertEquals(0, jbelmarex.Cal_2(file, (short) 0, (short) 32, 1, 2, 3, 4, key, 0));
        assertArrayEquals(bytes(6, 0x42, 6 ^ 0xFF, 5), registers());
    }
}
