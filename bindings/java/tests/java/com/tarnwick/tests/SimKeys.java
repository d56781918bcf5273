package com.tarnwick.tests;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;

/**
 * The simulated keys of one test class: the folder named by KEYSIM_DIR, which the test's
 * runner made for this JVM alone, driven through the keysim command.
 */
final class SimKeys {
    private SimKeys() {}

    static Path dir() {
        return Path.of(System.getenv("KEYSIM_DIR"));
    }

    /** Unplugs every key and clears the bus faults, so each test starts with none. */
    static void clear() {
        try (Stream<Path> files = Files.list(dir())) {
            for (Path file : (Iterable<Path>) files::iterator) Files.delete(file);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    static String keysim(String... args) {
        List<String> command = new ArrayList<>();
        command.add(System.getProperty("keysim.command"));
        command.add("--dir");
        command.add(dir().toString());
        command.addAll(Arrays.asList(args));
        try {
            Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
            String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
            if (process.waitFor() != 0) throw new IllegalStateException("keysim " + command + ": " + output);
            return output;
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new IllegalStateException(e);
        }
    }

    static String addUserKey(String name, long id) {
        return keysim("create", "user", "--name", name, "--id", Long.toString(id)).trim();
    }

    static String addUserKey(String name, long id, int version, int type) {
        return keysim("create", "user", "--name", name, "--id", Long.toString(id), "--version",
                      Integer.toString(version), "--type", Integer.toString(type)).trim();
    }

    /** A user key whose decode key deciphers what is enciphered under (code1, code2). */
    static String addProvisionedKey(String name, long id, String code1, String code2) {
        return keysim("create", "user", "--name", name, "--id", Long.toString(id), "--custom-key",
                      code1, code2).trim();
    }

    static String addMasterKey(String name, long id) {
        return keysim("create", "master", "--name", name, "--id", Long.toString(id)).trim();
    }

    static void setMemory(String name, int address, byte[] bytes) {
        StringBuilder hex = new StringBuilder();
        for (byte b : bytes) hex.append(String.format("%02x", b & 0xFF));
        keysim("set-memory", name, Integer.toString(address), hex.toString());
    }

    static void fault(String name, String... options) {
        List<String> args = new ArrayList<>(List.of("fault", name));
        args.addAll(Arrays.asList(options));
        keysim(args.toArray(new String[0]));
    }

    static void failDeviceList(boolean fails) {
        keysim("bus", "--fail-list", fails ? "on" : "off");
    }

    /** The key's 512 memory bytes, as its state file holds them. */
    static byte[] memory(String name) {
        byte[] memory = new byte[512];
        for (String line : keysim("show", name).split("\n")) {
            String[] words = line.trim().split("\\s+");
            if (words.length < 2 || !words[0].equals("memory")) continue;
            int address = Integer.decode(words[1]);
            for (int i = 2; i < words.length; ++i)
                memory[address + i - 2] = (byte) Integer.parseInt(words[i], 16);
        }
        return memory;
    }
}
