/*
 * Checks, records and carries out calls to static Java methods, through JNI while a VM is attached
 * and otherwise through a table of registered handlers. A caller fills a MethodInfo with
 * getStaticMethodInfo and passes it to one of the typed call functions. Those all go through
 * invoke, differing in the result kind they demand and in the fallback they return when invoke
 * gives nothing. Handlers and records share one state object, which has no lock.
 */
#include "engine/app/JavaBridge.h"

#include "engine/app/JniBridge.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

struct BridgeState {
    std::map<Key, JavaBridge::Handler> handlers;
    std::vector<JavaBridge::Call> calls;
    std::vector<JavaBridge::MethodInfo> lookups;
};

// Built on first use, so a handler can be registered even from another file's static initialiser.
BridgeState& state() {
    static BridgeState s;
    return s;
}

// Uses the same letters as parseSignature, so invoke can compare the two strings directly.
char kindOf(const JavaBridge::Arg& arg) {
    if (std::holds_alternative<std::string>(arg)) return 'S';
    if (std::holds_alternative<int>(arg)) return 'I';
    return 'Z';
}

}  // namespace

// "(Ljava/lang/String;I)Z" gives argKinds "SI" and resultKind 'Z'. On failure argKinds may hold
// the kinds read so far, so use the outputs only after true.
bool JavaBridge::parseSignature(const std::string& signature, std::string& argKinds, char& resultKind) {
    static const std::string stringType = "Ljava/lang/String;";
    argKinds.clear();
    if (signature.empty() || signature[0] != '(') return false;
    size_t i = 1;
    // Reads one type at i and moves past it; on failure i stays put.
    auto readType = [&](char& kind) {
        if (i >= signature.size()) return false;
        char c = signature[i];
        if (c == 'I' || c == 'Z' || c == 'V') {
            kind = c;
            ++i;
            return true;
        }
        if (signature.compare(i, stringType.size(), stringType) == 0) {
            kind = 'S';
            i += stringType.size();
            return true;
        }
        return false;
    };
    while (i < signature.size() && signature[i] != ')') {
        char kind = 0;
        if (!readType(kind) || kind == 'V') return false;
        argKinds += kind;
    }
    // The loop also stops at the end of the text, which means the closing parenthesis never came.
    if (i >= signature.size()) return false;
    ++i;
    if (!readType(resultKind)) return false;
    // Anything after the result type, as in "()VV", makes the signature malformed.
    return i == signature.size();
}

bool JavaBridge::getStaticMethodInfo(MethodInfo& info, const std::string& classPath, const std::string& methodName,
                                     const std::string& signature) {
    info.classPath = classPath;
    info.methodName = methodName;
    info.signature = signature;
    info.found = JniBridge::isAttached() ? JniBridge::lookUp(info)
                                         : state().handlers.count({classPath, methodName, signature}) > 0;
    // Copied last so that the record carries the outcome.
    state().lookups.push_back(info);
    return info.found;
}

std::optional<JavaBridge::Value> JavaBridge::invoke(const MethodInfo& info, const std::vector<Arg>& args,
                                                    char expectedResult) {
    if (!info.found) return std::nullopt;
    bool jni = JniBridge::isAttached();
    auto it = state().handlers.find({info.classPath, info.methodName, info.signature});
    // The handler may have been unregistered since the look-up, so info.found alone is not enough.
    if (!jni && it == state().handlers.end()) return std::nullopt;
    std::string argKinds;
    char resultKind = 0;
    std::string given;
    for (const Arg& a : args) given += kindOf(a);
    // Arguments {"a", 3} give "SI", which "(I)V" with its "I" refuses. JNI does not check argument
    // types itself, so a mismatch must stop here.
    if (!parseSignature(info.signature, argKinds, resultKind) || argKinds != given || resultKind != expectedResult) {
        log("JavaBridge: call of %s.%s%s does not match its signature", info.classPath.c_str(), info.methodName.c_str(),
            info.signature.c_str());
        return std::nullopt;
    }
    // Recorded before the call, so a call that throws in Java still appears, and calls made by a
    // handler follow the one that caused them.
    state().calls.push_back({info.classPath, info.methodName, info.signature, args});
    if (jni) return JniBridge::call(info, args, resultKind);
    Handler handler = it->second;  // the handler may re-register itself
    // An empty handler counts as registered and gives an empty Value: false for a boolean call, no
    // string for a string call.
    return handler ? handler(args) : Value{};
}

void JavaBridge::callStaticVoidMethod(const MethodInfo& info, const std::vector<Arg>& args) {
    (void)invoke(info, args, 'V');
}

bool JavaBridge::callStaticBooleanMethod(const MethodInfo& info, const std::vector<Arg>& args) {
    std::optional<Value> result = invoke(info, args, 'Z');
    if (!result) return false;
    // A handler may return another kind than its signature promises; an int 1 counts as false
    // here.
    if (const bool* b = std::get_if<bool>(&*result)) return *b;
    return false;
}

std::optional<std::string> JavaBridge::callStaticStringMethod(const MethodInfo& info, const std::vector<Arg>& args) {
    std::optional<Value> result = invoke(info, args, 'S');
    if (!result) return std::nullopt;
    if (const std::string* s = std::get_if<std::string>(&*result)) return *s;
    return std::nullopt;
}

void JavaBridge::attachJavaVM(JavaVM* vm) { JniBridge::attach(vm); }

void JavaBridge::detachJavaVM() { JniBridge::detach(); }

bool JavaBridge::isJavaVMAttached() { return JniBridge::isAttached(); }

void JavaBridge::registerStaticMethod(const std::string& classPath, const std::string& methodName,
                                      const std::string& signature, Handler handler) {
    state().handlers[{classPath, methodName, signature}] = std::move(handler);
}

// A MethodInfo found earlier stops calling too, because invoke searches the table again.
void JavaBridge::unregisterStaticMethod(const std::string& classPath, const std::string& methodName,
                                        const std::string& signature) {
    state().handlers.erase({classPath, methodName, signature});
}

void JavaBridge::reset() {
    state().handlers.clear();
    clearRecords();
}

// Refers to the live list: later calls add to it and may move its elements.
const std::vector<JavaBridge::Call>& JavaBridge::getCalls() { return state().calls; }

const std::vector<JavaBridge::MethodInfo>& JavaBridge::getLookups() { return state().lookups; }

void JavaBridge::clearRecords() {
    state().calls.clear();
    state().lookups.clear();
}

}  // namespace engine
