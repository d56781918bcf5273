package com.tarnwick.tests;

import static com.tarnwick.tests.InstructionSets.A;
import static com.tarnwick.tests.InstructionSets.B;
import static com.tarnwick.tests.InstructionSets.add;
import static com.tarnwick.tests.InstructionSets.block;
import static com.tarnwick.tests.InstructionSets.concat;
import static com.tarnwick.tests.InstructionSets.load;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import com.tarnwick.jbelmarex;
import java.nio.file.Files;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** The first 16 bytes of the code buffer deciphered in the key. */
class BufferDecipherTest {
    private String key;

    @BeforeEach
    void oneKey() {
        SimKeys.clear();
        key = SimKeys.addUserKey("k", 1);
    }

    @Test
    void deciphersTheFirstSixteenBytesInPlace() {
        byte[] plain = block(add(A, A, 7), load(B, 0x99));
        byte[] key8 = InstructionSets.keyOf("1a2b3c4d", "5e6f7081");
        InstructionSets.fillCodeBuffer(concat(InstructionSets.encipher(plain, key8), new byte[4]));

        // A failing decipherment leaves the buffer as it was.
        SimKeys.fault("k", "--force-status", "1");
        assertEquals(-95, jbelmarex.E_Dec_6("1a2b3c4d", "5e6f7081", key));
        SimKeys.fault("k", "--force-status", "off");

        assertEquals(0, jbelmarex.E_Dec_6("1A2B3C4D", "5E6F7081", key));
        assertEquals(0, jbelmarex.CalculateEx_2(1, 0, 0, 0, key, 0));
        assertEquals(8, jbelmarex.get_A());
        assertEquals((byte) 0x99, jbelmarex.get_B());
    }

    @Test
    void aBufferShorterThanSixteenBytesIsNotDeciphered() {
        InstructionSets.fillCodeBuffer(new byte[15]);
        SimKeys.fault("k", "--log", "on");
        assertEquals(-81, jbelmarex.E_Dec_6("1", "2", key));
        assertFalse(Files.exists(SimKeys.dir().resolve("k.log")));
    }
}
