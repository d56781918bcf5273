package com.tarnwick.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import com.tarnwick.jbelmarex;
import org.junit.jupiter.api.Test;

class CodeBufferTest {
    @Test
    void negativeSizesAreRefusedAndKeepTheBuffer() {
        assertNotEquals(0, jbelmarex.SetBufSize(16));
        assertEquals(0, jbelmarex.SetBufSize(-1));
        assertEquals(0, jbelmarex.SetBufSize(Integer.MIN_VALUE));
        assertEquals((byte) 7, jbelmarex.SetBuf(15, (byte) 7));
    }

    @Test
    void positionsOutsideTheBufferAreRefused() {
        assertNotEquals(0, jbelmarex.SetBufSize(16));
        assertEquals((byte) 0x80, jbelmarex.SetBuf(0, (byte) 0x80));
        assertEquals((byte) -81, jbelmarex.SetBuf(16, (byte) 1));
        assertEquals((byte) -81, jbelmarex.SetBuf(-1, (byte) 1));
        assertEquals((byte) -81, jbelmarex.SetBuf(Integer.MAX_VALUE, (byte) 1));

        assertNotEquals(0, jbelmarex.SetBufSize(0));
        assertEquals((byte) -81, jbelmarex.SetBuf(0, (byte) 1));
    }
}
