// The ThreadSanitizer settings of every program of the thread-sanitized build; TSAN_OPTIONS in
// the environment still overrides single keys. The suppressions name only libraries built
// without the sanitizer (cmake/tsan.supp), never code of ours.

// halt_on_error=0 with exitcode 66: every report of a run is printed and the program still fails.
extern "C" const char* __tsan_default_options() {
    return "suppressions=" FOWLNET_TSAN_SUPPRESSIONS ":halt_on_error=0:exitcode=66:second_deadlock_stack=1";
}
