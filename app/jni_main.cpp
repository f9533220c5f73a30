// The phone's entry into the game's shared library (libfowlnet.so). Loading it from Java
// (System.loadLibrary("fowlnet")) hands the VM to the bridge, so every call to the Java side
// goes through JNI from then on, and wires the game's folders together; the four native entry
// points live with the handlers they serve (ccgamelibs/QMPlatformHandler, shell/PlatformHandler).
#include "engine/app/JavaBridge.h"
#include "platform/ProductName.h"
#include "shell/AppDelegate.h"

#include <jni.h>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JavaBridge::attachJavaVM(vm);
    // Named and wired together before any entry point can be called.
    platform::nameEngineServices();
    AppDelegate::installGameHooks();
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { engine::JavaBridge::detachJavaVM(); }

}  // extern "C"
