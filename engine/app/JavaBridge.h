#pragma once

#include <jni.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

// Calls to the static methods of the phone side, found by class path ("com/x/Y"), method name
// and JNI signature ("(Ljava/lang/String;I)Z"). Two backends: while a Java VM is attached
// (attachJavaVM, done by JNI_OnLoad on the phone) the calls go through JNI (JniBridge);
// otherwise, on the desktop, a method exists only when a handler was registered under exactly
// that class path, name and signature, so by default every look-up fails and callers take
// their fallback. Arguments are strings, ints and bools; results are nothing, a bool or a
// string (a missing string result stands for Java's null). Every look-up and every call made is
// recorded, for tests. Main thread only.
class JavaBridge {
public:
    using Arg = std::variant<std::string, int, bool>;
    using Value = std::variant<std::monostate, bool, int, std::string>;
    using Handler = std::function<Value(const std::vector<Arg>&)>;

    struct MethodInfo {
        std::string classPath;
        std::string methodName;
        std::string signature;
        bool found = false;
        // Set by the JNI backend: the class (a global reference the bridge owns), the method,
        // and the attachment they belong to.
        jclass javaClass = nullptr;
        jmethodID javaMethod = nullptr;
        unsigned bridgeGeneration = 0;
    };
    struct Call {
        std::string classPath;
        std::string methodName;
        std::string signature;
        std::vector<Arg> args;
    };

    // Fills `info` and reports whether a handler exists for exactly these three strings.
    static bool getStaticMethodInfo(MethodInfo& info, const std::string& classPath, const std::string& methodName,
                                    const std::string& signature);
    // Each call checks the arguments and the result kind against the signature; a mismatch is
    // logged and the call is not made (void / false / no string).
    static void callStaticVoidMethod(const MethodInfo& info, const std::vector<Arg>& args = {});
    static bool callStaticBooleanMethod(const MethodInfo& info, const std::vector<Arg>& args = {});
    static std::optional<std::string> callStaticStringMethod(const MethodInfo& info, const std::vector<Arg>& args = {});

    // The JNI backend takes over from the registry until detachJavaVM. The VM stays the host's.
    static void attachJavaVM(JavaVM* vm);
    static void detachJavaVM();
    [[nodiscard]] static bool isJavaVMAttached();

    // Registry backend.
    static void registerStaticMethod(const std::string& classPath, const std::string& methodName,
                                     const std::string& signature, Handler handler);
    static void unregisterStaticMethod(const std::string& classPath, const std::string& methodName,
                                       const std::string& signature);
    // Forgets every handler and every record (an attached VM stays attached).
    static void reset();

    [[nodiscard]] static const std::vector<Call>& getCalls();
    // Every look-up, found or not, in order.
    [[nodiscard]] static const std::vector<MethodInfo>& getLookups();
    static void clearRecords();

    // The argument kinds ('S' string, 'I' int, 'Z' bool) and the result kind ('V', 'Z', 'S',
    // 'I') of a signature; false when it uses anything else or is malformed.
    static bool parseSignature(const std::string& signature, std::string& argKinds, char& resultKind);

private:
    static std::optional<Value> invoke(const MethodInfo& info, const std::vector<Arg>& args, char expectedResult);
};

}  // namespace engine
