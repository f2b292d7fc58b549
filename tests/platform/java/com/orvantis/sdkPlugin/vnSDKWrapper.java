// Stand-in of the host's store-channel facade for the JVM tests: answers from fields the test
// sets through setup(), and a log of every call the game made.
package com.orvantis.sdkPlugin;

import java.util.Arrays;
import java.util.HashSet;
import java.util.Set;

public final class vnSDKWrapper {
    private static String store = "";
    private static boolean network = false;
    private static Set<String> supported = new HashSet<>();
    private static Set<String> answersTrue = new HashSet<>();
    private static final StringBuilder log = new StringBuilder();

    private static Set<String> list(String csv) {
        return csv.isEmpty() ? new HashSet<>() : new HashSet<>(Arrays.asList(csv.split(",")));
    }

    private static synchronized void note(String line) { log.append(line).append('|'); }

    // Supported names are "name" or "name:argument"; callBoolFunc answers true for trueCsv.
    public static synchronized void setup(String storeId, boolean networkUp, String supportedCsv, String trueCsv) {
        store = storeId;
        network = networkUp;
        supported = list(supportedCsv);
        answersTrue = list(trueCsv);
        log.setLength(0);
    }

    public static synchronized String log() { return log.toString(); }

    // Reports a user event from a Java thread of its own, as the channel SDK would.
    public static void sendUserEvent(String json) throws InterruptedException {
        Thread t = new Thread(() -> vnCWrapper.userCCallback(json), "channel-events");
        t.start();
        t.join();
    }

    public static String storeId() { return store; }
    public static void setAccount(String json) { note("setAccount " + json); }
    public static boolean isNetworkEnable() { return network; }
    public static boolean isSupportFunc(String name) { return supported.contains(name); }
    public static boolean isSupportFunc(String name, String argument) { return supported.contains(name + ":" + argument); }
    public static void callVoidFunc(String name) { note("void " + name); }
    public static void callVoidFunc(String name, String argument) { note("void " + name + " " + argument); }
    public static boolean callBoolFunc(String name) {
        note("bool " + name);
        return answersTrue.contains(name);
    }
    public static Object callStringFunc(String name) {
        note("string " + name);
        return name;
    }
}
