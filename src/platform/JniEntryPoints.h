// Declarations of the exported native methods (see JniEntryPoints.cpp); present only when the
// build has the JDK's jni.h.
#pragma once

#ifdef ENGINE_HAS_JNI
#include <jni.h>

extern "C" {
// Declares, with C linkage, the functions through which Java hands events to C++. The names follow
// the JNI scheme of package, class and method joined by underscores, which is how the JVM finds
// them, so a rename on one side breaks the binding. Login and share events bring a state and a
// text, the other events a text or a flag.
JNIEXPORT void JNICALL Java_com_orvantis_sdkPlugin_vnCWrapper_userCCallback(JNIEnv* env, jclass cls,
                                                                            jstring json);
JNIEXPORT void JNICALL Java_com_orvantis_WxManager_loginEventHandle(JNIEnv* env, jclass cls, jint state,
                                                                    jstring json);
JNIEXPORT void JNICALL Java_com_orvantis_WxManager_shareEventHandle(JNIEnv* env, jclass cls, jint state,
                                                                    jstring json);
JNIEXPORT void JNICALL Java_com_orvantis_vnads_vnAdsManager_intersitialShowComplete(JNIEnv* env, jclass cls,
                                                                                    jboolean flag);
JNIEXPORT void JNICALL Java_com_orvantis_vnads_vnAdsManager_giveReward(JNIEnv* env, jclass cls, jstring json);
JNIEXPORT void JNICALL Java_com_orvantis_vnads_vnAdsManager_videoSuccessToComplete(JNIEnv* env, jclass cls,
                                                                                   jboolean flag);
}
#endif
