package com.tarnwick.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tarnwick.jbelmarex;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import org.junit.jupiter.api.Test;

/**
 * One key used at once by Java threads and by C programs through the key-access library:
 * the shared key lock keeps every command's answer with its command, so no update is lost.
 */
class SharedKeyTest {
    private static final int STEPS = 150;
    // Each party counts in its own two bytes, from its own start value, so that an answer
    // read by the wrong party would show.
    private static final int[] JAVA_COUNTERS = {100, 110};
    private static final int[] C_COUNTERS = {120, 130};

    private static int counter(byte[] memory, int address) {
        return (memory[address] & 0xFF) | (memory[address + 1] & 0xFF) << 8;
    }

    private static int start(int address) {
        return address << 4;
    }

    private static void increment(int address, String key) {
        for (int i = 0; i < STEPS; ++i) {
            int low = jbelmarex.BReadEx(address, key) & 0xFF;
            assertEquals(0, jbelmarex.get_LastError());
            int high = jbelmarex.BReadEx(address + 1, key) & 0xFF;
            assertEquals(0, jbelmarex.get_LastError());
            int value = (high << 8 | low) + 1;
            assertEquals(0, jbelmarex.BWriteEx(value, address, key));
            assertEquals(0, jbelmarex.BWriteEx(value >> 8, address + 1, key));
        }
    }

    @Test
    void javaThreadsAndCProgramsLoseNoUpdate() throws Exception {
        SimKeys.clear();
        String key = SimKeys.addUserKey("shared", 1);
        for (int address : concat(JAVA_COUNTERS, C_COUNTERS))
            SimKeys.setMemory("shared", address, new byte[] {(byte) start(address), (byte) (start(address) >> 8)});

        List<Process> programs = new ArrayList<>();
        for (int address : C_COUNTERS) {
            programs.add(new ProcessBuilder(System.getProperty("counter.program"), key,
                                            Integer.toString(address), Integer.toString(STEPS))
                             .inheritIO().start());
        }
        ExecutorService pool = Executors.newFixedThreadPool(JAVA_COUNTERS.length);
        List<Future<?>> threads = new ArrayList<>();
        for (int address : JAVA_COUNTERS) threads.add(pool.submit(() -> increment(address, key)));
        pool.shutdown();
        for (Future<?> thread : threads) thread.get();
        for (Process program : programs) assertEquals(0, program.waitFor());

        byte[] memory = SimKeys.memory("shared");
        for (int address : concat(JAVA_COUNTERS, C_COUNTERS))
            assertEquals(start(address) + STEPS, counter(memory, address), "counter at " + address);
    }

    private static int[] concat(int[] a, int[] b) {
        int[] all = new int[a.length + b.length];
        System.arraycopy(a, 0, all, 0, a.length);
        System.arraycopy(b, 0, all, a.length, b.length);
        return all;
    }
}
