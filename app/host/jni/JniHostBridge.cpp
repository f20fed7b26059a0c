/*
 * Turns each host request into a call of a static Java method. The public methods only choose a
 * name, a JNI signature and a result kind; _invoke does the rest: it finds the thread's JNIEnv,
 * opens a local reference frame, resolves class and method, converts the arguments, calls, and
 * copies the result into an Outcome. The class reference is the state shared between threads,
 * guarded by a mutex. A pending Java exception is cleared before further JNI work, since most JNI
 * calls are not allowed while one is pending.
 */
#include "app/host/jni/JniHostBridge.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "app/host/jni/Utf16.h"
#include "engine/base/Log.h"

namespace {

// Detaches a thread that the bridge attached, when that thread ends.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

// Gives the JNIEnv of the calling thread, attaching it when needed, or null. The pointer is valid
// on this thread only and must not be stored in the bridge.
JNIEnv* envForThisThread(JavaVM* vm) {
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) {
        engine::logAt(engine::LogLevel::Error, "JniHost: JNI 1.6 is not available (%d)", int(status));
        return nullptr;
    }
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares the first parameter as JNIEnv**, the desktop JDK's as void**, hence
    // the two forms.
    const jint result = vm->AttachCurrentThread(&attached, nullptr);
#else
    const jint result = vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
#endif
    if (result != JNI_OK) {
        engine::logAt(engine::LogLevel::Error, "JniHost: cannot attach this thread to the JVM (%d)", int(result));
        return nullptr;
    }
    // Reached only by threads attached just above, so a thread that Java or someone else attached
    // is never detached by the bridge. The destructor runs at thread exit, which the JVM requires
    // of attached native threads to be preceded by a detach.
    thread_local AttachedThread attachment;
    attachment.vm = vm;
    return attached;
}

// Describes and clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// Returns a local reference, or null with a Java exception pending when the string cannot be made.
// The length is passed explicitly, so a zero character inside the text does not cut it short.
jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// A null Java string becomes "". GetStringRegion copies into our buffer, so there is nothing to
// release afterwards.
std::string fromJavaString(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    std::u16string units(static_cast<size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

}  // namespace

// One argument of a host call. The implicit constructors let callers write a plain braced list. A
// text is held by pointer, not copied, so it must live until _invoke returns; the callers pass
// their own parameters, which do.
struct JniHostBridge::Argument {
    std::variant<bool, int, const std::string*> value;
    Argument(bool v) : value(v) {}
    Argument(int v) : value(v) {}
    Argument(const std::string& v) : value(&v) {}
};

// What a call brought back. The initial values double as the answer of a failed call, so an early
// return from _invoke needs no extra handling.
struct JniHostBridge::Outcome {
    bool called = false;   // the method ran and returned without an exception
    bool boolean = false;
    std::string text;
    bool arrayGiven = false;           // StringArray: the host answered an array, not null
    std::vector<std::string> texts;
};

// Uses GetEnv directly instead of envForThisThread: construction must not attach a thread. On an
// unattached one the lookup is left to the first call.
JniHostBridge::JniHostBridge(JavaVM* vm, std::string classPath) : _vm(vm), _classPath(std::move(classPath)) {
    void* env = nullptr;
    if (_vm && _vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) _hostClass(static_cast<JNIEnv*>(env));
}

// Deleting the global reference needs a JNIEnv, so destroying the bridge may attach the current
// thread. Without a found class there is nothing to free.
JniHostBridge::~JniHostBridge() {
    if (_class == nullptr) return;
    if (JNIEnv* env = envForThisThread(_vm)) env->DeleteGlobalRef(_class);
}

// The lock keeps two first calls from each making a global reference. A failed lookup is not
// remembered, so the next call tries again. The returned reference belongs to the bridge and must
// not be deleted by the caller.
jclass JniHostBridge::_hostClass(JNIEnv* env) {
    std::lock_guard<std::mutex> lock(_classMutex);
    if (_class) return _class;
    jclass local = env->FindClass(_classPath.c_str());
    if (local == nullptr) {
        env->ExceptionClear();  // NoClassDefFoundError: expected when the host lacks the class
        engine::logAt(engine::LogLevel::Error, "JniHost: host class %s not found", _classPath.c_str());
        return nullptr;
    }
    // FindClass gives a local reference, valid only on this thread and within its frame; the
    // global one can be used from any thread until it is deleted.
    _class = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return _class;
}

// Runs one host call from start to end. Failures before the frame is pushed return directly; later
// ones fall through to PopLocalFrame at the bottom, so any new exit in between must pop the frame
// as well.
JniHostBridge::Outcome JniHostBridge::_invoke(const char* method, const char* signature, Returns returns,
                                              std::initializer_list<Argument> arguments) {
    Outcome outcome;
    JNIEnv* env = _vm ? envForThisThread(_vm) : nullptr;
    if (env == nullptr) {
        engine::logAt(engine::LogLevel::Error, "JniHost: no JVM for %s", method);
        return outcome;
    }
    // Every local reference of the call lives in this frame: the main thread is a native thread
    // that never returns to Java, so nothing else would free them.
    if (env->PushLocalFrame(static_cast<jint>(arguments.size() + 4)) != JNI_OK) {
        // A failed push leaves an OutOfMemoryError pending but no frame, so this return must not
        // pop one.
        clearException(env);
        engine::logAt(engine::LogLevel::Error, "JniHost: out of local references for %s", method);
        return outcome;
    }
    jclass host = _hostClass(env);
    // The signature has to match the Java declaration exactly, return type included: "(Z)V" does
    // not find a method that returns boolean.
    jmethodID id = host ? env->GetStaticMethodID(host, method, signature) : nullptr;
    if (host && id == nullptr) {
        env->ExceptionClear();  // NoSuchMethodError
        engine::logAt(engine::LogLevel::Error, "JniHost: host method %s%s not found in %s", method, signature,
                      _classPath.c_str());
    }

    // jvalue is an untagged union, and nothing here compares it with the signature. The order and
    // types of the arguments must therefore follow the signature letter by letter: bool for Z, int
    // for I, string for Ljava/lang/String;.
    std::vector<jvalue> values;
    bool argumentsReady = id != nullptr;
    for (const Argument& argument : arguments) {
        if (!argumentsReady) break;
        jvalue value{};
        if (const bool* b = std::get_if<bool>(&argument.value)) {
            value.z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const int* i = std::get_if<int>(&argument.value)) {
            value.i = *i;
        } else {
            value.l = newJavaString(env, *std::get<const std::string*>(argument.value));
            // A failed conversion leaves an exception pending, so the loop stops before it makes
            // another JNI call.
            argumentsReady = value.l != nullptr;
        }
        values.push_back(value);
    }
    if (id != nullptr && !argumentsReady) {
        clearException(env);
        engine::logAt(engine::LogLevel::Error, "JniHost: cannot pass the texts to %s", method);
    }

    if (id != nullptr && argumentsReady) {
        switch (returns) {
            case Returns::Nothing:
                env->CallStaticVoidMethodA(host, id, values.data());
                outcome.called = !clearException(env);
                break;
            case Returns::Boolean: {
                const jboolean result = env->CallStaticBooleanMethodA(host, id, values.data());
                outcome.called = !clearException(env);
                // After an exception the returned value means nothing, so it counts only when the
                // call completed.
                outcome.boolean = outcome.called && result == JNI_TRUE;
                break;
            }
            case Returns::String: {
                const jobject result = env->CallStaticObjectMethodA(host, id, values.data());
                outcome.called = !clearException(env);
                // The cast is unchecked: the String return type in the signature is what makes it
                // valid.
                if (outcome.called) outcome.text = fromJavaString(env, static_cast<jstring>(result));
                break;
            }
            case Returns::StringArray: {
                const jobject result = env->CallStaticObjectMethodA(host, id, values.data());
                outcome.called = !clearException(env);
                if (outcome.called && result != nullptr) {
                    auto array = static_cast<jobjectArray>(result);
                    outcome.arrayGiven = true;
                    // At most 8 elements are copied, however long the host's array is; an array of
                    // 20 gives the first 8. An empty array still leaves arrayGiven true.
                    const jsize length = std::min<jsize>(env->GetArrayLength(array), 8);
                    for (jsize i = 0; i < length; ++i) {
                        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
                        outcome.texts.push_back(fromJavaString(env, element));
                        // Freed on each round so that the elements do not pile up in the frame,
                        // which was sized for the arguments and a few more.
                        if (element) env->DeleteLocalRef(element);
                    }
                }
                break;
            }
        }
        if (!outcome.called) engine::logAt(engine::LogLevel::Error, "JniHost: host method %s threw", method);
    }
    // Frees the argument strings and the result object together. Nothing from the frame may be
    // used after this; the outcome holds only C++ copies, and host is the global reference.
    env->PopLocalFrame(nullptr);
    return outcome;
}

void JniHostBridge::setHardwareAccelerated(bool enabled) {
    _invoke("setHardwareAccelerated", "(Z)V", Returns::Nothing, {enabled});
}

bool JniHostBridge::isInternetAvailable() {
    // A failed call also gives false, so the caller cannot tell "no" from "could not ask". The
    // same holds for the other boolean queries.
    return _invoke("isInternetAvailable", "()Z", Returns::Boolean, {}).boolean;
}

bool JniHostBridge::saveImageToGallery(const std::string& imagePath) {
    return _invoke("saveImageToGallery", "(Ljava/lang/String;)Z", Returns::Boolean, {imagePath}).boolean;
}

void JniHostBridge::showAlert(const std::string& text, const std::string& buttonLabel) {
    _invoke("showAlert", "(Ljava/lang/String;Ljava/lang/String;)V", Returns::Nothing, {text, buttonLabel});
}

void JniHostBridge::openApplication(const std::string& bundleId, const std::string& storeUrl) {
    _invoke("openApplication", "(Ljava/lang/String;Ljava/lang/String;)V", Returns::Nothing, {bundleId, storeUrl});
}

bool JniHostBridge::canOpenApplication(const std::string& bundleId) {
    return _invoke("canOpenApplication", "(Ljava/lang/String;)Z", Returns::Boolean, {bundleId}).boolean;
}

std::string JniHostBridge::getSystemVersion() {
    // An empty text can mean that the host returned null or "", or that the call failed.
    return _invoke("getSystemVersion", "()Ljava/lang/String;", Returns::String, {}).text;
}

bool JniHostBridge::isDeviceTablet() {
    return _invoke("isDeviceTablet", "()Z", Returns::Boolean, {}).boolean;
}

std::string JniHostBridge::getCurrentBuildVersion() {
    return _invoke("getCurrentBuildVersion", "()Ljava/lang/String;", Returns::String, {}).text;
}

std::string JniHostBridge::getDeviceModel() {
    return _invoke("getDeviceModel", "()Ljava/lang/String;", Returns::String, {}).text;
}

void JniHostBridge::showRateMeDialog(const RateMeDialogTexts& texts) {
    // All six parameters are strings, so a changed order would still match the signature and go
    // unnoticed: this list must follow the Java parameter order.
    _invoke("showRateMeDialog",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
            "Ljava/lang/String;)V",
            Returns::Nothing,
            {texts.storeLink, texts.storeName, texts.title, texts.explanation, texts.rateNow, texts.rateLater});
}

void JniHostBridge::setIdleTimerDisabled(bool disabled) {
    _invoke("setIdleTimerDisabled", "(Z)V", Returns::Nothing, {disabled});
}

void JniHostBridge::setLandscapeOrientation() {
    _invoke("setLandscapeOrientation", "()V", Returns::Nothing, {});
}

void JniHostBridge::setPortraitOrientation() {
    _invoke("setPortraitOrientation", "()V", Returns::Nothing, {});
}

void JniHostBridge::setMultiTouchEnabled(bool enabled) {
    _invoke("setMultiTouchEnabled", "(Z)V", Returns::Nothing, {enabled});
}

std::string JniHostBridge::getApplicationVersion() {
    return _invoke("getApplicationVersion", "()Ljava/lang/String;", Returns::String, {}).text;
}

void JniHostBridge::manageNotifications() {
    _invoke("manageNotifications", "()V", Returns::Nothing, {});
}

bool JniHostBridge::isAppForeground() {
    return _invoke("isAppForeground", "()Z", Returns::Boolean, {}).boolean;
}

void JniHostBridge::showLocalNotification(const std::string& text, int delaySeconds, int id) {
    // The two ints are the delay and then the id. Swapping them would still match "II".
    _invoke("showLocalNotification", "(Ljava/lang/String;II)V", Returns::Nothing, {text, delaySeconds, id});
}

void JniHostBridge::cancelLocalNotification(int id) {
    _invoke("cancelLocalNotification", "(I)V", Returns::Nothing, {id});
}

StoreFrontCodes JniHostBridge::getStoreFront() {
    // The Java method is named getStoreFrontCodes, unlike this one; the name in the string is the
    // one that must exist in the host.
    const Outcome outcome = _invoke("getStoreFrontCodes", "()[Ljava/lang/String;", Returns::StringArray, {});
    StoreFrontCodes codes;
    // Taken from the array itself and not from the codes: an empty array counts as reported with
    // both codes empty, while null or a failed call does not.
    codes.reported = outcome.arrayGiven;
    if (outcome.texts.size() > 0) codes.countryCode = outcome.texts[0];
    if (outcome.texts.size() > 1) codes.currencyCode = outcome.texts[1];
    return codes;
}
