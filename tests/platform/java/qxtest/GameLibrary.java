// Loads the game library into the JVM the way the host activity does, so that the JVM binds
// the host classes' native methods to the library's exported entry points by their JNI names.
// In the test the library is linked into the test program itself (a built-in library).
package qxtest;

public final class GameLibrary {
    public static void load(String name) { System.loadLibrary(name); }
}
