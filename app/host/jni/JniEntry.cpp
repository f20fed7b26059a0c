// The library's JNI entry: the JVM that loads the game library hands itself over here.
#include "app/host/jni/JniHostBridge.h"

#include <memory>

#include "app/ApplicationEntry.h"

#include "engine/base/Log.h"

bool attachJavaVM(JavaVM* vm) {
    if (vm == nullptr) {
        engine::logAt(engine::LogLevel::Error, "JniHost: attachJavaVM without a JVM");
        return false;
    }
    setHostBridge(std::make_shared<JniHostBridge>(vm));
    return true;
}

// Only the Android library has this entry; a program that embeds a JVM (the tests) calls
// attachJavaVM itself. An Android build whose engine entry defines JNI_OnLoad already defines
// ZANZO_NO_JNI_ONLOAD and calls attachJavaVM and createApplication from there.
#if defined(__ANDROID__) && !defined(ZANZO_NO_JNI_ONLOAD)
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    attachJavaVM(vm);
    createApplication();   // the one application object; the view host launches it
    return JNI_VERSION_1_6;
}
#endif
