/*
 * Runs a real Java VM inside the test process and talks to its recording classes through raw JNI.
 * The first call of vm() or env() makes the VM, and the JNIEnv it yields is kept for the rest of
 * the run. A JNIEnv belongs to one thread, so the helpers must be called from the thread that made
 * the VM. Calls into Java open a local frame, look up a static method, pass their arguments as a
 * jvalue array and clear what Java threw. Messages from the VM itself come back by another path,
 * through a print hook into a string guarded by a mutex.
 */
#include "tests/jni/JavaSideVm.h"

#include "ccgamelibs/QMPlatformHandler.h"
#include "shell/PlatformHandler.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>

namespace jvmtest {

namespace {

constexpr const char* RECORD_CLASS = "com/quillmoss/ccgamelibs/CallRecord";
constexpr const char* PHONE_CLASS = "com/quillmoss/fowlnet/jvmtest/PhoneCalls";

std::mutex outputLock;
std::string printed;

// The VM's print hook: its warnings and errors, from any of its threads.
jint JNICALL keepOutput(FILE*, const char* format, va_list args) {
    // A message longer than 4095 characters is cut here, in the kept text and on stderr alike,
    // while the returned count is still that of the full message.
    char line[4096];
    int n = std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard<std::mutex> hold(outputLock);
    printed += line;
    std::fputs(line, stderr);
    return n;
}

JavaVM* created = nullptr;
JNIEnv* mainEnv = nullptr;

void create() {
    // The option holds only a pointer into this string, so it has to live until JNI_CreateJavaVM
    // returns.
    std::string classPath = std::string("-Djava.class.path=") + FOWLNET_JAVA_CLASS_PATH;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // A small heap and one collector thread: the test needs little, and several run at once.
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(keepOutput)},
    };
    // JNI_FALSE makes the VM refuse options it does not know instead of skipping them, so a lost
    // -Xcheck:jni cannot go unnoticed.
    JavaVMInitArgs init{JNI_VERSION_1_8, static_cast<jint>(std::size(options)), options, JNI_FALSE};
    jint status = JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&mainEnv), &init);
    if (status != JNI_OK) {
        std::fprintf(stderr, "JNI_CreateJavaVM failed: %d\n", status);
        // Without a VM each helper would work on a null env, so the process ends here.
        std::abort();
    }
}

// A local frame for one helper: everything made inside is released when it ends.
class Frame {
public:
    explicit Frame(JNIEnv* env) : env(env) { env->PushLocalFrame(16); }
    // Popping with null carries no reference out of the frame, so a helper must turn its result
    // into a plain C++ value before it returns.
    ~Frame() { env->PopLocalFrame(nullptr); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    JNIEnv* env;
};

// A failed FindClass leaves an error pending. ExceptionDescribe prints it and clears it as a side
// effect, so the caller only has to test for null.
jclass findClass(JNIEnv* env, const char* path) {
    jclass cls = env->FindClass(path);
    if (!cls) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "class " << path << " is missing from the Java side";
    }
    return cls;
}

// Null stays Java's null, while u"" becomes an empty Java string. The length counts UTF-16 units,
// so a character outside the BMP counts as two.
jstring javaString(JNIEnv* env, const char16_t* text) {
    if (!text) return nullptr;
    std::u16string_view view(text);
    std::u16string units(view);
    return env->NewString(reinterpret_cast<const jchar*>(units.c_str()), static_cast<jsize>(units.size()));
}

// `method` names the static method of the record class; `first` is its first argument. Both slots
// are filled whatever the signature, since JNI reads only as many as the signature declares: none
// for "()V", one for a single string.
void callRecord(const char* method, const char* signature, const char* first, const char16_t* second) {
    JNIEnv* env = JavaSideVm::env();
    Frame frame(env);
    jclass cls = findClass(env, RECORD_CLASS);
    if (!cls) return;
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    ASSERT_NE(id, nullptr) << method;
    jvalue args[2];
    args[0].l = first ? env->NewStringUTF(first) : nullptr;
    args[1].l = javaString(env, second);
    env->CallStaticVoidMethodA(cls, id, args);
    EXPECT_FALSE(JavaSideVm::clearPendingException()) << method;
}

}  // namespace

JavaVM* JavaSideVm::vm() {
    if (!created) create();
    return created;
}

JNIEnv* JavaSideVm::env() {
    vm();
    return mainEnv;
}

std::string JavaSideVm::output() {
    // The copy is made under the lock because VM threads may be adding to the text.
    std::lock_guard<std::mutex> hold(outputLock);
    return printed;
}

void JavaSideVm::clearOutput() {
    std::lock_guard<std::mutex> hold(outputLock);
    printed.clear();
}

void JavaSideVm::registerEntryPoints() {
    JNIEnv* e = env();
    Frame frame(e);
    // Each signature must match the Java declaration exactly, or RegisterNatives fails. Bind these
    // before callPhone reaches Java code that calls a native method.
    const JNINativeMethod library[] = {
        {const_cast<char*>("shareGameHandle"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(Java_com_quillmoss_ccgamelibs_QMPlatformHandler_shareGameHandle)},
        {const_cast<char*>("commentHandle"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(Java_com_quillmoss_ccgamelibs_QMPlatformHandler_commentHandle)},
        {const_cast<char*>("isInReview"), const_cast<char*>("()Z"),
         reinterpret_cast<void*>(Java_com_quillmoss_ccgamelibs_QMPlatformHandler_isInReview)},
    };
    const JNINativeMethod game[] = {
        {const_cast<char*>("rewardAdSuccess"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(Java_com_quillmoss_ccgamelibs_PlatformHandler_rewardAdSuccess)},
    };
    jclass lib = findClass(e, QMPlatformHandler::QM_PLATFORM_CLASS);
    jclass own = findClass(e, PlatformHandler::PLATFORM_CLASS);
    ASSERT_TRUE(lib && own);
    ASSERT_EQ(e->RegisterNatives(lib, library, static_cast<jint>(std::size(library))), JNI_OK);
    ASSERT_EQ(e->RegisterNatives(own, game, static_cast<jint>(std::size(game))), JNI_OK);
}

std::string JavaSideVm::takeRecord() {
    JNIEnv* e = env();
    Frame frame(e);
    jclass cls = findClass(e, RECORD_CLASS);
    if (!cls) return "";
    jmethodID take = e->GetStaticMethodID(cls, "take", "()Ljava/lang/String;");
    auto lines = static_cast<jstring>(e->CallStaticObjectMethod(cls, take));
    // The exception is tested first: after a throw the returned reference means nothing. A failure
    // and an empty record both give "".
    if (clearPendingException() || !lines) return "";
    // The record is plain ASCII, so the modified UTF-8 reads it exactly.
    const char* chars = e->GetStringUTFChars(lines, nullptr);
    // The characters are valid only until the release below, hence the copy.
    std::string text = chars ? chars : "";
    if (chars) e->ReleaseStringUTFChars(lines, chars);
    return text;
}

void JavaSideVm::answer(const char* method, const char16_t* value) {
    callRecord("answer", "(Ljava/lang/String;Ljava/lang/String;)V", method, value);
}

void JavaSideVm::throwFrom(const char* method) { callRecord("throwFrom", "(Ljava/lang/String;)V", method, nullptr); }

void JavaSideVm::resetJavaSide() { callRecord("reset", "()V", nullptr, nullptr); }

bool JavaSideVm::callPhone(const char* method, const char* signature, const char16_t* text) {
    JNIEnv* e = env();
    Frame frame(e);
    jclass cls = findClass(e, PHONE_CLASS);
    if (!cls) return false;
    jmethodID id = e->GetStaticMethodID(cls, method, signature);
    if (!id) {
        // The failed look-up left a NoSuchMethodError pending, which must go before the next JNI
        // call.
        clearPendingException();
        ADD_FAILURE() << "PhoneCalls." << method << signature << " is missing";
        return false;
    }
    jvalue args[1];
    args[0].l = javaString(e, text);
    bool result = false;
    // Only the exact text "()Z" takes the boolean call; the other signatures go through the void
    // call and return false.
    if (std::string(signature) == "()Z")
        result = e->CallStaticBooleanMethodA(cls, id, args) == JNI_TRUE;
    else
        e->CallStaticVoidMethodA(cls, id, args);
    EXPECT_FALSE(clearPendingException()) << "PhoneCalls." << method << " threw";
    return result;
}

bool JavaSideVm::clearPendingException() {
    JNIEnv* e = env();
    if (!e->ExceptionCheck()) return false;
    // Describing comes before clearing, since a cleared exception can no longer be printed.
    e->ExceptionDescribe();
    e->ExceptionClear();
    return true;
}

// Works unit by unit, so the duck U+1F986 comes out as two escapes, d83e and dd86. Escaping the
// quote and backslash keeps text apart from the delimiters.
std::string recorded(std::u16string_view text) {
    std::string out = "\"";
    for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7f && unit != u'\\' && unit != u'"') {
            out += static_cast<char>(unit);
        } else {
            // Six characters and the terminator: seven of the eight bytes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
            out += escape;
        }
    }
    return out + "\"";
}

}  // namespace jvmtest
