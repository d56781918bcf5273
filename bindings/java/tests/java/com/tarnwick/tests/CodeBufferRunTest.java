package com.tarnwick.tests;

import static com.tarnwick.tests.InstructionSets.A;
import static com.tarnwick.tests.InstructionSets.add;
import static com.tarnwick.tests.InstructionSets.block;
import static com.tarnwick.tests.InstructionSets.concat;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tarnwick.jbelmarex;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The code buffer run in the key. */
class CodeBufferRunTest {
    private static final byte[] COUNT_BLOCK = block(add(A, A, 1));
    private String key;

    @BeforeEach
    void oneKey() {
        SimKeys.clear();
        key = SimKeys.addUserKey("k", 1);
    }

    @Test
    void runsTheWholeBlocksOfTheBuffer() {
        InstructionSets.fillCodeBuffer(concat(COUNT_BLOCK, COUNT_BLOCK, new byte[8]));
        assertEquals(0, jbelmarex.CalculateEx_2(0x110, 0, 0, 0, key, 0));
        assertEquals(0x12, jbelmarex.get_A());
    }

    @ParameterizedTest
    @CsvSource({"2, -1161", "-1, -1161"})
    void aRunThatFailsLeavesTheRegistersOfTheLastRun(int maxBlocks, int code) {
        InstructionSets.fillCodeBuffer(concat(COUNT_BLOCK, COUNT_BLOCK, COUNT_BLOCK));
        assertEquals(0, jbelmarex.CalculateEx_2(40, 0, 0, 0, key, 0));
        assertEquals(43, jbelmarex.get_A());
        assertEquals(code, jbelmarex.CalculateEx_2(1, 0, 0, 0, key, maxBlocks));
        assertEquals(43, jbelmarex.get_A());
        SimKeys.fault("k", "--force-status", "1");
        assertEquals(-95, jbelmarex.CalculateEx_2(1, 0, 0, 0, key, 0));
        assertEquals(43, jbelmarex.get_A());
    }
}
