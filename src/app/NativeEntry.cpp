// The native entry of the game library on a device: the Java activity loads the library, the VM
// calls JNI_OnLoad, and the game hands the VM to the engine's JNI glue and to the analytics
// SDK, then creates the one application object, which lives for the whole process. Built only
// into the shared library, and only where the JDK's jni.h is available.
#ifdef ENGINE_HAS_JNI
#include <jni.h>

#include "app/GameApplication.h"
#include "base/Log.h"
#include "host/JniHelper.h"
#include "platform/sdk/TalkingData.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::logDebug("main", "JNI_OnLoad");
    engine::JniHelper::setJavaVM(vm);
    TDCCTalkingDataGA::setJavaVM(vm);
    new GameApplication();
    return JNI_VERSION_1_4;
}
#endif
