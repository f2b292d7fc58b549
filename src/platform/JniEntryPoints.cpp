// The native methods of the host's Java classes: exported C functions that the JVM binds to
// com.orvantis.sdkPlugin.vnCWrapper, com.orvantis.WxManager and com.orvantis.vnads.vnAdsManager.
// They run on a Java thread, only convert the arguments and call the bridges' plain C++
// entries, which build plain data and post it to the engine thread.
#ifdef ENGINE_HAS_JNI

#include <jni.h>

#include "host/JniHelper.h"
#include "platform/WxManager.h"
#include "platform/vnAdsManagerCC.h"
#include "platform/vnSDKUserCC.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_orvantis_sdkPlugin_vnCWrapper_userCCallback(JNIEnv* env, jclass,
                                                                            jstring json) {
    vnSDKUserCC::userCallback(engine::JniHelper::toUtf8(env, json));
}

JNIEXPORT void JNICALL Java_com_orvantis_WxManager_loginEventHandle(JNIEnv* env, jclass, jint state,
                                                                    jstring json) {
    wxLoginResult(static_cast<int>(state), engine::JniHelper::toUtf8(env, json));
}

JNIEXPORT void JNICALL Java_com_orvantis_WxManager_shareEventHandle(JNIEnv* env, jclass, jint state,
                                                                    jstring json) {
    wxShareResult(static_cast<int>(state), engine::JniHelper::toUtf8(env, json));
}

JNIEXPORT void JNICALL Java_com_orvantis_vnads_vnAdsManager_intersitialShowComplete(JNIEnv*, jclass,
                                                                                    jboolean flag) {
    vnAdsManagerCC::interstitialShowComplete(flag != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_com_orvantis_vnads_vnAdsManager_giveReward(JNIEnv* env, jclass, jstring json) {
    vnAdsManagerCC::giveReward(engine::JniHelper::toUtf8(env, json));
}

JNIEXPORT void JNICALL Java_com_orvantis_vnads_vnAdsManager_videoSuccessToComplete(JNIEnv*, jclass,
                                                                                   jboolean flag) {
    vnAdsManagerCC::videoSuccessToComplete(flag != JNI_FALSE);
}

} // extern "C"

#endif // ENGINE_HAS_JNI
