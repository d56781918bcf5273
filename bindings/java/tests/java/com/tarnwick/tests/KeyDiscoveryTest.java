package com.tarnwick.tests;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tarnwick.jbelmarex;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class KeyDiscoveryTest {
    @BeforeEach
    void noKeys() {
        SimKeys.clear();
    }

    @Test
    void withoutKeysEveryCommandFindsNoKey() {
        assertEquals("", jbelmarex.FindPort(0));
        assertEquals(-92, jbelmarex.get_LastError());
        assertEquals(-92, jbelmarex.GetIDEx(""));
        assertEquals(-92, jbelmarex.GetVersionEx(null));
        assertEquals(-92, jbelmarex.get_LastError());
    }

    @Test
    void findsOnlyUserKeysInOrder() {
        SimKeys.addMasterKey("a-master", 1);
        SimKeys.addUserKey("b-user", 2);
        SimKeys.addUserKey("c-user", 3);
        SimKeys.addUserKey("d-user", 4);
        assertEquals("sim:b-user", jbelmarex.FindPort(0));
        assertEquals(0, jbelmarex.get_LastError());
        assertEquals("sim:c-user", jbelmarex.FindPort(1));
        assertEquals("sim:d-user", jbelmarex.FindPort(2));
        assertEquals("", jbelmarex.FindPort(3));
        assertEquals(-92, jbelmarex.get_LastError());
        assertEquals("", jbelmarex.FindPort(-1));
        assertEquals(-92, jbelmarex.get_LastError());

        // A key that does not open is not counted: the next one takes its index.
        SimKeys.fault("b-user", "--fail-open", "on");
        assertEquals("sim:c-user", jbelmarex.FindPort(0));
    }

    @Test
    void identityOfAKeyByPathAndOfTheFirstKey() {
        String path = SimKeys.addUserKey("k", 0x12345678L, 32, 3);
        assertEquals(0x12345678, jbelmarex.GetIDEx(path));
        assertEquals(0, jbelmarex.get_LastError());
        assertEquals(32, jbelmarex.GetVersionEx(path));
        assertEquals(0x12345678, jbelmarex.GetIDEx(""));
        assertEquals(32, jbelmarex.GetVersionEx(null));
    }

    @Test
    void aPathThatIsNoUserKeyFindsNoKey() {
        SimKeys.addUserKey("k", 5);
        String master = SimKeys.addMasterKey("m", 6);
        for (String path : new String[] {master, "sim:missing", "/dev/null", "x".repeat(300)}) {
            assertEquals(-92, jbelmarex.GetIDEx(path), path);
            assertEquals(-92, jbelmarex.get_LastError());
        }
    }

    @ParameterizedTest
    @CsvSource({"--fail-open, on, -92", "--fail-send, on, -93", "--fail-receive, on, -94",
                "--force-status, 1, -95"})
    void exchangeFaultsGiveTheirCodes(String option, String value, int code) {
        String path = SimKeys.addUserKey("k", 7);
        SimKeys.fault("k", option, value);
        assertEquals(code, jbelmarex.GetIDEx(path));
        assertEquals(code, jbelmarex.get_LastError());
        assertEquals(code, jbelmarex.GetVersionEx(path));
    }

    @Test
    void aFailingDeviceListWithoutRegistryEntriesFindsNoKey() {
        SimKeys.addUserKey("k", 7);
        SimKeys.failDeviceList(true);
        assertEquals("", jbelmarex.FindPort(0));
        assertEquals(-92, jbelmarex.get_LastError());
        assertEquals(-92, jbelmarex.GetIDEx(""));
        // A path already found still works: only discovery needs the list.
        assertEquals(7, jbelmarex.GetIDEx("sim:k"));
    }
}
