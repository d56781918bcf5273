package com.tarnwick.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarnwick.jbelmarex;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;

/** The library's state is shared by every thread: threads calling at once must not corrupt it. */
class ThreadSafetyTest {
    @Test
    void codeBufferSurvivesThreadsResizingAndFillingItAtOnce() throws Exception {
        ExecutorService pool = Executors.newFixedThreadPool(6);
        List<Future<Integer>> results = new ArrayList<>();
        for (int t = 0; t < 6; ++t) {
            final int seed = t;
            results.add(pool.submit(() -> {
                int stored = 0;
                for (int i = 0; i < 20000; ++i) {
                    if ((i + seed) % 7 == 0) {
                        jbelmarex.SetBufSize(16 + (i % 5) * 16);
                    } else {
                        int pos = (i * 31 + seed) % 96;
                        // Either stored within the buffer of the moment, or refused outside it.
                        byte answer = jbelmarex.SetBuf(pos, (byte) 5);
                        assertTrue(answer == 5 || answer == -81);
                        if (answer == 5) ++stored;
                    }
                }
                return stored;
            }));
        }
        pool.shutdown();
        assertTrue(pool.awaitTermination(5, TimeUnit.MINUTES));
        for (Future<Integer> result : results) assertTrue(result.get() > 0);
    }

    @Test
    void eachThreadReadsTheLastErrorOfSomeCallAsAWhole() throws Exception {
        SimKeys.clear();
        String key = SimKeys.addUserKey("k", 3);
        ExecutorService pool = Executors.newFixedThreadPool(4);
        List<Future<?>> results = new ArrayList<>();
        for (int t = 0; t < 4; ++t) {
            final boolean failing = t % 2 == 0;
            results.add(pool.submit(() -> {
                for (int i = 0; i < 200; ++i) {
                    jbelmarex.BReadEx(failing ? 600 : 7, key);
                    int code = jbelmarex.get_LastError();
                    assertTrue(code == 0 || code == -81, "last error " + code);
                }
            }));
        }
        pool.shutdown();
        assertTrue(pool.awaitTermination(5, TimeUnit.MINUTES));
        for (Future<?> result : results) result.get();
        assertEquals(0, jbelmarex.BReadEx(7, key));
    }
}
