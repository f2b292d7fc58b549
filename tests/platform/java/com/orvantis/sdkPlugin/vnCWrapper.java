// The native user-event entry of the game library.
package com.orvantis.sdkPlugin;

public final class vnCWrapper {
    public static native void userCCallback(String json);
}
