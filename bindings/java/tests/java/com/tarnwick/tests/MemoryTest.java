package com.tarnwick.tests;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tarnwick.jbelmarex;
import java.nio.charset.Charset;
import java.util.Arrays;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class MemoryTest {
    private static final Charset GBK = Charset.forName("GBK");
    private String key;

    @BeforeEach
    void oneKey() {
        SimKeys.clear();
        key = SimKeys.addUserKey("k", 1);
    }

    @ParameterizedTest
    @ValueSource(ints = {0, 255, 256, 511})
    void writesAndReadsEveryPage(int address) {
        assertEquals(0, jbelmarex.BWriteEx(0x1A5, address, key));  // only the low 8 bits count
        assertEquals(0, jbelmarex.get_LastError());
        assertEquals((byte) 0xA5, SimKeys.memory("k")[address]);
        assertEquals((byte) 0xA5, jbelmarex.BReadEx(address, key));
        assertEquals(0, jbelmarex.get_LastError());
    }

    @ParameterizedTest
    @ValueSource(ints = {-1, 512})
    void addressesOutsideTheMemoryAreRefused(int address) {
        assertEquals((byte) -81, jbelmarex.BReadEx(address, key));
        assertEquals(-81, jbelmarex.get_LastError());
        assertEquals(-81, jbelmarex.BWriteEx(1, address, key));
        assertEquals(-81, jbelmarex.get_LastError());
    }

    @Test
    void readsAnsweredWithAnotherStatusFailAndWritesNeedOnlyTheirAcknowledgement() {
        SimKeys.fault("k", "--force-status", "7");
        assertEquals((byte) -83, jbelmarex.BReadEx(3, key));
        assertEquals(-83, jbelmarex.get_LastError());
        assertEquals(0, jbelmarex.BWriteEx(9, 3, key));
        assertEquals(9, SimKeys.memory("k")[3]);
    }

    @Test
    void readStringReachesByte494AndLeavesZeroBytesOut() {
        SimKeys.setMemory("k", 490, "ABCDEF".getBytes(GBK));
        assertEquals("ABCDE", jbelmarex.BReadString(490, 5, key));
        assertEquals(0, jbelmarex.get_LastError());
        assertEquals("", jbelmarex.BReadString(490, 6, key));
        assertEquals(-47, jbelmarex.get_LastError());

        SimKeys.setMemory("k", 20, new byte[] {0x41, 0x00, 0x42});
        assertEquals("AB", jbelmarex.BReadString(20, 3, key));
    }

    @Test
    void readStringOfNothingOrFailingGivesTheEmptyText() {
        jbelmarex.BReadEx(512, key);
        for (int length : new int[] {0, -5}) {
            assertEquals("", jbelmarex.BReadString(0, length, key));
            assertEquals(-81, jbelmarex.get_LastError());  // no byte read: the earlier code stays
        }
        assertEquals("", jbelmarex.BReadString(Integer.MAX_VALUE, 10, key));  // no overflow
        assertEquals(-47, jbelmarex.get_LastError());
        assertEquals("", jbelmarex.BReadString(-1, 3, key));
        assertEquals(-81, jbelmarex.get_LastError());
    }

    @Test
    void writeStringReachesByte494AndReturnsWhatItWrote() {
        assertEquals(5, jbelmarex.BWriteString("HELLO", 490, key));
        assertEquals(0, jbelmarex.get_LastError());
        assertArrayEquals("HELLO".getBytes(GBK), Arrays.copyOfRange(SimKeys.memory("k"), 490, 495));

        assertEquals(6, jbelmarex.BWriteString("WORLD!", 490, key));
        assertEquals(-47, jbelmarex.get_LastError());
        assertArrayEquals("HELLO".getBytes(GBK), Arrays.copyOfRange(SimKeys.memory("k"), 490, 495));
        assertEquals(1, jbelmarex.BWriteString("A", Integer.MAX_VALUE, key));  // no overflow
        assertEquals(-47, jbelmarex.get_LastError());
    }

    @Test
    void writeStringReturnsTheLengthAndReportsFailuresThroughLastError() {
        assertEquals(2, jbelmarex.BWriteString("AB", -1, key));
        assertEquals(-81, jbelmarex.get_LastError());
        SimKeys.fault("k", "--fail-send", "on");
        assertEquals(2, jbelmarex.BWriteString("AB", 0, key));
        assertEquals(-93, jbelmarex.get_LastError());
        assertEquals(0, jbelmarex.BWriteString("", 0, key));
        assertEquals(-93, jbelmarex.get_LastError());  // no byte written: the earlier code stays
        assertEquals(0, jbelmarex.BWriteString(null, 0, key));
        assertEquals(-93, jbelmarex.get_LastError());
    }

    @Test
    void stringsTravelInGbk() {
        String text = "中文密钥";
        byte[] gbk = text.getBytes(GBK);
        assertEquals(gbk.length, jbelmarex.BWriteString(text, 100, key));
        assertArrayEquals(gbk, Arrays.copyOfRange(SimKeys.memory("k"), 100, 100 + gbk.length));
        assertEquals(text, jbelmarex.BReadString(100, gbk.length, key));

        // A character that GBK lacks becomes one '?'.
        assertEquals(3, jbelmarex.BWriteString("a\uD83D\uDE00b", 200, key));
        assertEquals("a?b", jbelmarex.BReadString(200, 3, key));
    }

    // Every character of code page 936 comes back as its own bytes, also those that GBK
    // leaves out: the single bytes, the user-defined areas and the codes GBK leaves unassigned.
    @Test
    void textsReadAndWrittenBackKeepTheirBytes() {
        int[][] sequences = {{0x80}, {0xFF}, {0xAA, 0xA1}, {0xAF, 0xFE}, {0xF8, 0xA1}, {0xFE, 0xFE},
                             {0xA1, 0x40}, {0xA7, 0xA0}, {0xA2, 0xE3}, {0xA6, 0xD9}, {0xFE, 0x51}};
        String[] texts = {"\u20AC", "\uF8F5", "\uE000", "\uE233", "\uE234", "\uE4C5",
                          "\uE4C6", "\uE765", "\uE76C", "\uE78D", "\uE816"};
        for (int i = 0; i < sequences.length; ++i) {
            byte[] bytes = new byte[sequences[i].length];
            for (int j = 0; j < bytes.length; ++j) bytes[j] = (byte) sequences[i][j];
            SimKeys.setMemory("k", 100, bytes);
            String text = jbelmarex.BReadString(100, bytes.length, key);
            assertEquals(texts[i], text);
            assertEquals(bytes.length, jbelmarex.BWriteString(text, 200, key));
            assertArrayEquals(bytes, Arrays.copyOfRange(SimKeys.memory("k"), 200, 200 + bytes.length));
        }
    }

    @Test
    void longTextsNeverOverrunTheConversion() {
        String text = "密".repeat(20000);  // 40000 GBK bytes
        assertEquals(40000, jbelmarex.BWriteString(text, 0, key));
        assertEquals(-47, jbelmarex.get_LastError());
        assertEquals(-92, jbelmarex.GetIDEx(text));
    }
}
