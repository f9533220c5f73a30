// The sanitizer settings of every program of the sanitized build (the game, the tests, the
// benchmarks, the fuzz programs), linked into each one so they all run alike; ASAN_OPTIONS and
// UBSAN_OPTIONS in the environment still override single keys.

// intercept_tls_get_addr=0: LeakSanitizer's exit check walks the thread-local blocks of loaded
// libraries and, with this glibc and the OpenGL driver's libraries, meets a bogus block that
// kills the check (a crash in the tracer, exit 1, no report) depending on nothing but memory
// layout; those blocks are left out of the walk. Leaks are reported and fail the program;
// a report does not abort, so its whole text is printed.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0:detect_leaks=1:abort_on_error=0"; }

// Undefined behaviour ends the program with a stack trace instead of scrolling past.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
