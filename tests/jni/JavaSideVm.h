#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace jvmtest {

// The test process's one Java VM, created on first use with the Java side named by
// FOWLNET_JAVA_CLASS_PATH on its class path and -Xcheck:jni on; the main thread stays attached.
// Everything the VM prints is kept, so a test can see the JNI checks' warnings. The helpers
// here speak raw JNI, never the bridge under test, and release every local reference they make.
class JavaSideVm {
public:
    static JavaVM* vm();
    static JNIEnv* env();
    [[nodiscard]] static std::string output();
    static void clearOutput();
    // Binds the Java side's native methods to the entry points linked into this program, as
    // System.loadLibrary binds them to the shared library's.
    static void registerEntryPoints();

    // The Java side's record since the last take: one call per line (see CallRecord.java).
    static std::string takeRecord();
    // What a Java method with a result answers from now on; null: Java's null.
    static void answer(const char* method, const char16_t* value);
    static void throwFrom(const char* method);
    static void resetJavaSide();

    // Calls a static method of PhoneCalls ("()V", "(Ljava/lang/String;)V" or "()Z"); a Java
    // exception fails the test. `text` is passed for the string signature (null: Java's null).
    static bool callPhone(const char* method, const char* signature, const char16_t* text = nullptr);
    // True (and cleared) when a Java exception was pending.
    static bool clearPendingException();
};

// A string as the Java record shows it: quoted, every UTF-16 unit outside printable ASCII (and
// the quote and backslash) as \uXXXX.
std::string recorded(std::u16string_view text);

}  // namespace jvmtest
