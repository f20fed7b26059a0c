/*
 * Starts one JVM inside the test process and drives the Java host activity double through its
 * static methods. The C++ controls convert their arguments to Java objects, call the double, check
 * for an exception and free their local references. Recorded calls come back as one joined string
 * that is cut into records and fields here. The JVM and the class reference are made on first use
 * and kept until the process ends. The thread that first asks for the JVM becomes its attached
 * thread, and the controls must be called from there. A failure in this plumbing aborts the
 * program instead of failing a single test.
 */
#include "tests/app/host/TestJavaVM.h"

#include <cstdlib>
#include <cstdio>

#include "app/host/jni/Utf16.h"
#include "app/text/TextUtils.h"

// The JVM catches its own SIGSEGVs (null checks, safepoints) and keeps memory that the leak
// checker cannot follow; the sanitizers of the asan preset must leave both alone.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace testing_support {
namespace {

// Written with slashes, as FindClass expects. A bridge created without a class name calls this
// same class, which is how the double gets to see its calls.
constexpr const char* kDoubleClass = "com/zanzo/drawing/BaseAppActivity";

// Being noreturn, it lets callers use a pointer right after their null check without a second
// branch.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "TestJavaVM: %s\n", what);
    std::abort();
}

jclass doubleClass(JNIEnv* env) {
    static jclass global = [env] {
        jclass local = env->FindClass(kDoubleClass);
        if (local == nullptr) fail("the host activity double is not on the class path");
        // A local reference is valid only on its own thread and until it is deleted or its native
        // frame ends, so the cached class needs a global one. It is kept for the life of the JVM.
        auto ref = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        return ref;
    }();
    return global;
}

// Goes through UTF-16 because NewStringUTF takes modified UTF-8, which encodes NUL and characters
// beyond U+FFFF differently. The caller owns the returned local reference and has to delete it.
jstring javaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string nativeString(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    // The length counts UTF-16 units, not characters: one emoji outside the BMP takes 2 units here
    // and becomes 4 bytes of UTF-8.
    std::u16string units(static_cast<size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

// Aborts with the method's name if the double does not declare exactly this signature, so a change
// in the Java class must be matched here.
jmethodID staticMethod(JNIEnv* env, const char* name, const char* signature) {
    jmethodID id = env->GetStaticMethodID(doubleClass(env), name, signature);
    if (id == nullptr) fail(name);
    return id;
}

// Belongs directly after each call into the double, before its result is used. It prints the Java
// stack trace first, as abort would lose it.
void checkNoException(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        fail("the host activity double threw");
    }
}

}  // namespace

JavaVM* testJavaVM() {
    static JavaVM* vm = [] {
        // The option below stores a bare pointer into this string, so it has to stay alive until
        // JNI_CreateJavaVM has returned.
        std::string classPath = std::string("-Djava.class.path=") + ZANZO_TEST_JAVA_CLASSES;
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},   // misuse of JNI is fatal, not silent
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xmx32m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option that this JVM does not know makes its creation fail, so a mistyped flag cannot
        // be dropped unnoticed.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) fail("JNI_CreateJavaVM failed");
        return created;
    }();
    return vm;
}

// Only asks for the environment and does not attach the thread, so a call from a worker thread
// ends the program here.
JNIEnv* testJniEnv() {
    void* env = nullptr;
    if (testJavaVM()->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) fail("this thread is not attached to the JVM");
    return static_cast<JNIEnv*>(env);
}

void HostActivityDouble::reset() {
    JNIEnv* env = testJniEnv();
    env->CallStaticVoidMethod(doubleClass(env), staticMethod(env, "reset", "()V"));
    checkNoException(env);
}

void HostActivityDouble::setBooleanAnswer(const std::string& method, bool value) {
    JNIEnv* env = testJniEnv();
    jstring name = javaString(env, method);
    env->CallStaticVoidMethod(doubleClass(env), staticMethod(env, "setBooleanAnswer", "(Ljava/lang/String;Z)V"),
                              name, value ? JNI_TRUE : JNI_FALSE);
    checkNoException(env);
    env->DeleteLocalRef(name);
}

void HostActivityDouble::setStringAnswer(const std::string& method, const std::optional<std::string>& value) {
    JNIEnv* env = testJniEnv();
    jstring name = javaString(env, method);
    // nullopt becomes a Java null, while an empty text becomes a real empty string. The tests need
    // the two apart.
    jstring text = value ? javaString(env, *value) : nullptr;
    env->CallStaticVoidMethod(doubleClass(env),
                              staticMethod(env, "setStringAnswer", "(Ljava/lang/String;Ljava/lang/String;)V"),
                              name, text);
    checkNoException(env);
    env->DeleteLocalRef(name);
    if (text) env->DeleteLocalRef(text);
}

void HostActivityDouble::setStoreFrontAnswer(const std::optional<std::vector<std::optional<std::string>>>& codes) {
    JNIEnv* env = testJniEnv();
    // Stays null for nullopt, and that null is what the double takes as "not reported yet".
    jobjectArray array = nullptr;
    if (codes) {
        jclass stringClass = env->FindClass("java/lang/String");
        array = env->NewObjectArray(static_cast<jsize>(codes->size()), stringClass, nullptr);
        for (size_t i = 0; i < codes->size(); ++i) {
            // New array elements start as null, so skipping one is enough to pass nullopt on.
            if (!(*codes)[i]) continue;
            jstring text = javaString(env, *(*codes)[i]);
            env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
            // The array keeps the string alive by itself. Freeing the reference in each round
            // keeps their number constant however long the list is.
            env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(stringClass);
    }
    env->CallStaticVoidMethod(doubleClass(env), staticMethod(env, "setStoreFrontAnswer", "([Ljava/lang/String;)V"),
                              array);
    checkNoException(env);
    if (array) env->DeleteLocalRef(array);
}

int HostActivityDouble::liveAlertTexts() {
    JNIEnv* env = testJniEnv();
    const jint live = env->CallStaticIntMethod(doubleClass(env), staticMethod(env, "liveAlertTexts", "()I"));
    checkNoException(env);
    return live;
}

std::vector<HostCallRecord> HostActivityDouble::takeCalls() {
    JNIEnv* env = testJniEnv();
    auto joined = static_cast<jstring>(
        env->CallStaticObjectMethod(doubleClass(env), staticMethod(env, "takeCalls", "()Ljava/lang/String;")));
    checkNoException(env);
    const std::string text = nativeString(env, joined);
    env->DeleteLocalRef(joined);

    std::vector<HostCallRecord> records;
    // No text means no calls, and the answer must then be an empty list rather than a list holding
    // one empty record.
    if (text.empty()) return records;
    // split_string drops an empty last field (an empty last argument), so fields are cut by hand.
    for (const std::string& record : split_string(text, '\x1e')) {
        HostCallRecord fields;
        size_t start = 0;
        // Cuts at each \x1f and keeps empty fields. For "showAlert", \x1f, "Hi", \x1f the
        // separators are at 9 and 12: the fields are "showAlert", "Hi" and, from position 13 to
        // the end, "". Arguments must not contain \x1e or \x1f themselves, or they would be cut
        // too.
        for (size_t at = record.find('\x1f'); ; at = record.find('\x1f', start)) {
            fields.push_back(record.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos) break;
            start = at + 1;
        }
        records.push_back(std::move(fields));
    }
    return records;
}

}  // namespace testing_support
