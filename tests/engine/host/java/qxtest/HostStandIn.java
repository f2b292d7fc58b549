// Static methods the host-bridge tests call through a real JVM.
package qxtest;

public final class HostStandIn {
    private static String lastText = "";
    private static int counter = 0;

    public static String echo(String s) { return s; }
    public static String describe(String s, boolean b, int i) { return s + "|" + b + "|" + i; }
    public static boolean isLong(String s) { return s.length() > 3; }
    public static int add(int a, int b) { return a + b; }
    // Code points, not UTF-16 units: tells whether characters outside the basic plane arrived whole.
    public static int codePoints(String s) { return s.codePointCount(0, s.length()); }
    public static void remember(String s) { lastText = s; counter++; }
    public static String lastText() { return lastText; }
    public static int counter() { return counter; }
    public static Object nothing() { return null; }
    public static Object text() { return "as object"; }
    public static Object notAString() { return Integer.valueOf(5); }
    public static String nullString() { return null; }
    public static boolean fail(String s) { throw new IllegalStateException("fail: " + s); }
    public static String threadName() { return Thread.currentThread().getName(); }
    public int instanceMethod() { return 1; }
}
