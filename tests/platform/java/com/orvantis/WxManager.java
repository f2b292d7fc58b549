// Stand-in of the host's WeChat class for the JVM tests: records what the game asked and
// answers logins and shares on a Java thread of its own with the result the test set.
package com.orvantis;

public final class WxManager {
    private static String registered = "";
    private static int state = 1;
    private static String json = "{}";
    private static final StringBuilder log = new StringBuilder();

    public static synchronized void reply(int replyState, String replyJson) {
        state = replyState;
        json = replyJson;
        log.setLength(0);
    }

    public static synchronized String log() { return log.toString(); }
    public static synchronized String registered() { return registered; }

    private static synchronized void note(String line) { log.append(line).append('|'); }

    private static void answer(boolean login) {
        final int s;
        final String j;
        synchronized (WxManager.class) {
            s = state;
            j = json;
        }
        Thread t = new Thread(() -> {
            if (login) loginEventHandle(s, j);
            else shareEventHandle(s, j);
        }, "wechat-callback");
        t.start();
        try {
            t.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    public static synchronized void registerApp(String appId) { registered = appId; }
    public static void wxLogin() {
        note("login");
        answer(true);
    }
    public static void setTargetUrl(String url) { note("target " + url); }
    public static void shareImage(String path, boolean flag) {
        note("share " + path + " " + flag);
        answer(false);
    }
    public static void shareImageWithText(String path, String title, String text, boolean flag) {
        note("shareText " + path + " " + title + " " + text + " " + flag);
        answer(false);
    }

    public static native void loginEventHandle(int state, String json);
    public static native void shareEventHandle(int state, String json);
}
