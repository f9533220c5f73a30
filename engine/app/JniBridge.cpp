/*
 * Carries out the bridge's look-ups and calls through JNI, on whichever thread asks. lookUp
 * resolves the class through a cache, then the method, and stamps the result with the current
 * generation; call refuses a stamp from another generation, converts the arguments, calls, and
 * converts the result back. Exceptions are cleared before control returns, because most JNI
 * functions must not run while one is pending. The VM, the generation and the class cache are
 * shared state without a lock.
 */
#include "engine/app/JniBridge.h"

#include "engine/base/Log.h"
#include "engine/base/Utf16.h"

#include <climits>
#include <map>

namespace engine {

namespace {

struct JniState {
    JavaVM* vm = nullptr;
    // Bumped at every attach and detach, so a look-up never outlives the classes it names.
    unsigned generation = 1;
    // Global, because a local reference is valid only on its own thread and until the native call
    // returns. They also keep the classes loaded, which the method IDs depend on.
    std::map<std::string, jclass> classes;  // global references
};

JniState& state() {
    static JniState s;
    return s;
}

// True when an exception was pending; it is cleared either way.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Failures are not cached, so a missing class is searched for again at each look-up.
jclass findClass(JNIEnv* env, const std::string& classPath) {
    auto it = state().classes.find(classPath);
    if (it != state().classes.end()) return it->second;
    jclass local = env->FindClass(classPath.c_str());
    // The exception is cleared first in the condition: testing for null first would skip the
    // clearing just when FindClass has failed and thrown.
    if (clearException(env) || !local) return nullptr;
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) {
        clearException(env);
        return nullptr;
    }
    state().classes[classPath] = global;
    return global;
}

// Deletes the local references it holds when the call is over, whichever way it ends.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : env(env) {}
    // DeleteLocalRef is one of the few JNI functions allowed while an exception is pending.
    ~LocalRefs() {
        for (jobject ref : refs) env->DeleteLocalRef(ref);
    }
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;
    void add(jobject ref) {
        // Skipping null lets call add a Java null result without a test.
        if (ref) refs.push_back(ref);
    }

private:
    JNIEnv* env;
    std::vector<jobject> refs;
};

}  // namespace

void JniBridge::attach(JavaVM* vm) {
    // The old VM's class references must be deleted through that VM, so this comes before vm is
    // overwritten. A first attach moves the generation from 1 to 2, a second one to 4.
    if (state().vm) detach();
    state().vm = vm;
    ++state().generation;
}

void JniBridge::detach() {
    // Fetched while vm is still set; after it is cleared getEnv returns null and the references
    // could not be deleted.
    JNIEnv* env = getEnv();
    if (env) {
        for (auto& [path, cls] : state().classes) env->DeleteGlobalRef(cls);
    }
    state().classes.clear();
    state().vm = nullptr;
    ++state().generation;
}

bool JniBridge::isAttached() { return state().vm != nullptr; }

// An environment belongs to one thread, so it is asked for each time and not stored.
JNIEnv* JniBridge::getEnv() {
    JavaVM* vm = state().vm;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("JavaBridge: this thread cannot be attached to the Java VM");
        return nullptr;
    }
    return env;
}

bool JniBridge::lookUp(JavaBridge::MethodInfo& info) {
    // Cleared first so that a reused info cannot keep handles from an earlier look-up when this
    // one fails.
    info.javaClass = nullptr;
    info.javaMethod = nullptr;
    info.bridgeGeneration = 0;
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = findClass(env, info.classPath);
    if (!cls) return false;
    jmethodID method = env->GetStaticMethodID(cls, info.methodName.c_str(), info.signature.c_str());
    if (clearException(env) || !method) return false;
    info.javaClass = cls;
    info.javaMethod = method;
    info.bridgeGeneration = state().generation;
    return true;
}

std::optional<JavaBridge::Value> JniBridge::call(const JavaBridge::MethodInfo& info,
                                                 const std::vector<JavaBridge::Arg>& args, char resultKind) {
    // javaMethod is null when the info was found in the handler table before a VM was attached;
    // the generation differs when the VM was attached or detached since.
    if (!info.javaMethod || info.bridgeGeneration != state().generation) return std::nullopt;
    JNIEnv* env = getEnv();
    if (!env) return std::nullopt;
    // Declared before the conversion so that a failure at a later argument still releases the
    // strings already made.
    LocalRefs locals(env);
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (const std::string* text = std::get_if<std::string>(&args[i])) {
            jstring s = newString(env, *text);
            if (!s) return std::nullopt;
            locals.add(s);
            values[i].l = s;
        } else if (const int* number = std::get_if<int>(&args[i])) {
            values[i].i = *number;
        } else {
            values[i].z = std::get<bool>(args[i]) ? JNI_TRUE : JNI_FALSE;
        }
    }
    // Stays empty for a void method and a Java null string, which keeps both apart from nullopt,
    // the sign of a failed call.
    JavaBridge::Value result;
    jclass cls = info.javaClass;
    jmethodID method = info.javaMethod;
    switch (resultKind) {
        case 'V': env->CallStaticVoidMethodA(cls, method, values.data()); break;
        case 'Z': result = env->CallStaticBooleanMethodA(cls, method, values.data()) == JNI_TRUE; break;
        case 'I': result = static_cast<int>(env->CallStaticIntMethodA(cls, method, values.data())); break;
        case 'S': {
            jobject text = env->CallStaticObjectMethodA(cls, method, values.data());
            locals.add(text);
            // The exception test comes first because toUtf8 makes JNI calls of its own.
            if (text && !env->ExceptionCheck()) result = toUtf8(env, static_cast<jstring>(text));
            break;
        }
        default: return std::nullopt;
    }
    // After a throw the returned value means nothing, so result is dropped.
    if (env->ExceptionCheck()) {
        log("JavaBridge: %s.%s%s threw", info.classPath.c_str(), info.methodName.c_str(), info.signature.c_str());
        env->ExceptionDescribe();  // the Java stack trace, for the developer; clears it
        clearException(env);
        return std::nullopt;
    }
    return result;
}

jstring JniBridge::newString(JNIEnv* env, const std::string& utf8) {
    std::u16string units = Utf16::fromUtf8(utf8);
    if (units.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    std::vector<jchar> chars(units.begin(), units.end());
    // Counted in UTF-16 units and before the terminator is added: a character outside the BMP is
    // four bytes in UTF-8 but two units here.
    jsize length = static_cast<jsize>(chars.size());
    chars.push_back(0);  // never a null pointer, even for ""
    jstring s = env->NewString(chars.data(), length);
    if (clearException(env)) {
        if (s) env->DeleteLocalRef(s);
        return nullptr;
    }
    return s;
}

std::string JniBridge::toUtf8(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    jsize length = env->GetStringLength(text);
    std::vector<jchar> chars(static_cast<size_t>(length));
    // Copies into our own buffer, so there is nothing to release afterwards.
    env->GetStringRegion(text, 0, length, chars.data());
    if (clearException(env)) return std::string();
    return Utf16::toUtf8(std::u16string(chars.begin(), chars.end()));
}

}  // namespace engine
