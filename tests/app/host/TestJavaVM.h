#pragma once
// The JVM of this test program and the controls of the Java host activity double
// (tests/app/host/java/com/zanzo/drawing/BaseAppActivity.java). A process can create one JVM
// only, so it is made on first use and lives until the process ends.
#include <jni.h>

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

JavaVM* testJavaVM();
JNIEnv* testJniEnv();   // of the calling thread, which must be the one that created the JVM

// One recorded host call: the method name, then each argument as Java prints it.
using HostCallRecord = std::vector<std::string>;

struct HostActivityDouble {
    static void reset();                                   // no calls, no answers
    static void setBooleanAnswer(const std::string& method, bool value);
    static void setStringAnswer(const std::string& method, const std::optional<std::string>& value);  // nullopt: null
    static std::vector<HostCallRecord> takeCalls();        // the calls since the last take, oldest first
    static int liveAlertTexts();   // alert texts the JVM still holds after a collection
    // What getStoreFrontCodes answers: a String[] of these texts (an element nullopt is null), or
    // with nullopt a null array (not reported yet).
    static void setStoreFrontAnswer(const std::optional<std::vector<std::optional<std::string>>>& codes);
};

}  // namespace testing_support
