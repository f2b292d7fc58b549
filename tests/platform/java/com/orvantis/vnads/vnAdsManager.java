// Stand-in of the host's advertising class for the JVM tests: availability from setup(), and
// every show answered on a Java thread of its own through the native result entries.
package com.orvantis.vnads;

public final class vnAdsManager {
    private static boolean ready = false;
    private static boolean watched = false;
    private static boolean shown = false;
    private static String wallReward = "{}";
    private static String lastCallbackThread = "";

    public static synchronized void setup(boolean adsReady, boolean videoWatched, boolean interstitialShown,
                                          String offerWallReward) {
        ready = adsReady;
        watched = videoWatched;
        shown = interstitialShown;
        wallReward = offerWallReward;
    }

    public static synchronized String lastCallbackThread() { return lastCallbackThread; }

    private static void later(Runnable work) {
        Thread t = new Thread(() -> {
            synchronized (vnAdsManager.class) {
                lastCallbackThread = Thread.currentThread().getName();
            }
            work.run();
        }, "ads-callback");
        t.start();
        try {
            t.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    public static synchronized boolean isVideoEnable() { return ready; }
    public static synchronized boolean isVideoReady() { return ready; }
    public static synchronized boolean isIntegralWallEnable() { return ready; }
    public static synchronized boolean isInterstitialEnable() { return ready; }
    public static synchronized boolean isInterstitialReady() { return ready; }

    public static void showVideo() {
        final boolean w;
        synchronized (vnAdsManager.class) { w = watched; }
        later(() -> videoSuccessToComplete(w));
    }
    public static void showInterstitial() {
        final boolean s;
        synchronized (vnAdsManager.class) { s = shown; }
        later(() -> intersitialShowComplete(s));
    }
    public static void showIntegralWall() {
        final String r;
        synchronized (vnAdsManager.class) { r = wallReward; }
        later(() -> giveReward(r));
    }

    public static native void intersitialShowComplete(boolean flag);
    public static native void giveReward(String json);
    public static native void videoSuccessToComplete(boolean flag);
}
