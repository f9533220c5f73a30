#pragma once

#include "engine/app/JavaBridge.h"

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The JNI backend of JavaBridge, in use while a Java VM is attached (JNI_OnLoad, or a host that
// hands its VM over). Classes are found by their slash path and kept as global references;
// methods by exact name and signature. A failed look-up or a Java exception is cleared at once
// and reported as "not found" / "no result", so the caller takes its fallback. Every local
// reference a call makes is released before it returns, so a thread with no Java frame under
// it (the engine's own main loop) can call forever. Strings cross as UTF-16 both ways: the
// modified UTF-8 of NewStringUTF and GetStringUTFChars mangles characters outside the BMP.
class JniBridge {
public:
    static void attach(JavaVM* vm);
    // Releases the cached classes; look-ups made before no longer call.
    static void detach();
    [[nodiscard]] static bool isAttached();
    // The calling thread's environment, attaching the thread to the VM when it is not yet; null
    // without a VM.
    static JNIEnv* getEnv();

    static bool lookUp(JavaBridge::MethodInfo& info);
    // Calls a method found by lookUp with arguments already checked against its signature;
    // nothing when the call cannot be made or Java threw. A Java null string is an empty Value.
    static std::optional<JavaBridge::Value> call(const JavaBridge::MethodInfo& info,
                                                 const std::vector<JavaBridge::Arg>& args, char resultKind);

    // A new local reference (the caller deletes it); null, with nothing pending, when Java
    // cannot make the string.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    // "" for a null reference.
    static std::string toUtf8(JNIEnv* env, jstring text);
};

}  // namespace engine
