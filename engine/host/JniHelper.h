// The JavaVM of the process and the JNI chores around it: the calling thread's JNIEnv
// (attaching threads the VM does not know yet; they are detached again when they end),
// Java strings from and to UTF-8, and clearing pending exceptions.
//
// The VM handle is set once at load time (JNI_OnLoad on a device, or a test that created the
// VM with the invocation API). Without it every helper returns null / "" and the host bridge
// reports methods as missing.
#pragma once

#include <jni.h>

#include <string>

namespace engine {

class JniHelper {
  public:
    // Safe to call from JNI_OnLoad; null clears it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, or null without a VM or when attaching fails.
    static JNIEnv* getEnv();

    // A new local reference to a Java string holding `text`; null on failure (exception cleared).
    static jstring newString(JNIEnv* env, const std::string& text);
    // UTF-8 of a Java string; "" for null.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // Clears a pending exception. True when there was one (it is logged, never thrown on).
    static bool clearException(JNIEnv* env, const char* context);
    static void deleteLocalRef(JNIEnv* env, jobject ref) {
        if (env && ref) env->DeleteLocalRef(ref);
    }
};

} // namespace engine
