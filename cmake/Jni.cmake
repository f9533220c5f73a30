# The phone side. The game's core is also built as the shared library the phone's Java side
# loads (System.loadLibrary("fowlnet") finds jni/libfowlnet.so); a Java side written to the
# bridge's class paths and signatures records what it is asked; the tests run both inside a
# real Java VM (Debian's OpenJDK).
find_package(Java 17 REQUIRED COMPONENTS Development Runtime)
# The JNI headers and libjvm of that same JDK (found from the real path of its javac).
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  get_filename_component(javac_path ${Java_JAVAC_EXECUTABLE} REALPATH)
  get_filename_component(JAVA_HOME ${javac_path} DIRECTORY)
  get_filename_component(JAVA_HOME ${JAVA_HOME} DIRECTORY)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)

target_include_directories(engine PUBLIC ${JNI_INCLUDE_DIRS})
# The static libraries of the core go into the shared library too. Nothing can interpose on
# their functions (the library exports only the entry points), so the compiler may still inline
# them as it does for the desktop executable.
set_target_properties(engine ccgamelibs ${FOWLNET_GAME_LIBRARIES} PROPERTIES POSITION_INDEPENDENT_CODE ON)
foreach(core IN ITEMS engine ccgamelibs ${FOWLNET_GAME_LIBRARIES})
  target_compile_options(${core} PRIVATE -fno-semantic-interposition)
endforeach()

add_library(fowlnet_core SHARED ${CMAKE_SOURCE_DIR}/app/jni_main.cpp)
target_compile_options(fowlnet_core PRIVATE -Wshadow)
# Whole: nothing in the library calls the entry points, the VM does. Every object of the game's
# folders goes in, on the library under them.
foreach(core IN LISTS FOWLNET_GAME_LIBRARIES)
  target_sources(fowlnet_core PRIVATE $<TARGET_OBJECTS:${core}>)
endforeach()
target_link_libraries(fowlnet_core PRIVATE ccgamelibs)
set_target_properties(fowlnet_core PROPERTIES OUTPUT_NAME fowlnet LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/jni)
set(FOWLNET_JNI_EXPORTS ${CMAKE_SOURCE_DIR}/cmake/jni-exports.map)
target_link_options(fowlnet_core PRIVATE -Wl,--version-script=${FOWLNET_JNI_EXPORTS})
set_property(TARGET fowlnet_core APPEND PROPERTY LINK_DEPENDS ${FOWLNET_JNI_EXPORTS})
if(NOT FOWLNET_SANITIZE AND NOT FOWLNET_FUZZ)
  # Sanitizer runtimes may be left for the host process to provide.
  target_link_options(fowlnet_core PRIVATE -Wl,--no-undefined)
endif()

# The test Java side, and a variant that lacks every method (and the game's class).
file(GLOB_RECURSE FOWLNET_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/java/com/*.java)
add_jar(fowlnet_java_side SOURCES ${FOWLNET_JAVA_SOURCES} OUTPUT_DIR ${CMAKE_BINARY_DIR}/java)
add_jar(fowlnet_java_side_missing SOURCES ${CMAKE_SOURCE_DIR}/java/missing/com/quillmoss/ccgamelibs/QMPlatformHandler.java
  OUTPUT_DIR ${CMAKE_BINARY_DIR}/java)
get_target_property(FOWLNET_JAVA_SIDE_JAR fowlnet_java_side JAR_FILE)
get_target_property(FOWLNET_JAVA_SIDE_MISSING_JAR fowlnet_java_side_missing JAR_FILE)

# Under AddressSanitizer: HotSpot takes SIGSEGV for itself (implicit null checks, safepoint
# polls), so the sanitizer must leave that signal alone. Leak detection stays on; what the VM
# allocates for its own lifetime is suppressed by library (tests/jni/jvm-leaks.supp).
set(FOWLNET_JVM_TEST_ENV
  "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=handle_segv=0:detect_leaks=1:abort_on_error=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/jni/jvm-leaks.supp")

# C++ tests that create a VM of their own: tests/jni against the Java side, tests/jni/missing
# against the variant without methods (one VM per process, hence two programs).
set(FOWLNET_JVM_HARNESS ${CMAKE_SOURCE_DIR}/tests/jni/JavaSideVm.cpp)
foreach(pair IN ITEMS "jni:${FOWLNET_JAVA_SIDE_JAR}:fowlnet_java_side"
             "jni/missing:${FOWLNET_JAVA_SIDE_MISSING_JAR}:fowlnet_java_side_missing")
  string(REPLACE ":" ";" fields ${pair})
  list(GET fields 0 rel)
  list(GET fields 1 jar)
  list(GET fields 2 jar_target)
  string(REPLACE "/" "_" folder ${rel})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${rel}/*.cpp)
  list(APPEND sources ${FOWLNET_JVM_HARNESS})
  list(REMOVE_DUPLICATES sources)
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE testsupport GTest::gtest_main ${JAVA_JVM_LIBRARY})
  target_compile_definitions(test_${folder} PRIVATE FOWLNET_JAVA_CLASS_PATH="${jar}")
  get_filename_component(jvm_dir ${JAVA_JVM_LIBRARY} DIRECTORY)
  set_target_properties(test_${folder} PROPERTIES BUILD_RPATH ${jvm_dir})
  add_dependencies(test_${folder} resources ${jar_target})
  gtest_discover_tests(test_${folder}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    TEST_LIST fowlnet_jvm_tests_${folder}
    PROPERTIES TIMEOUT 600)
endforeach()
# The environment goes on after discovery: a list passed through gtest_discover_tests' PROPERTIES
# is split into separate arguments and only its first entry would stay.
set(FOWLNET_JVM_TEST_ENV_FILE ${CMAKE_BINARY_DIR}/jvm-test-environment.cmake)
file(WRITE ${FOWLNET_JVM_TEST_ENV_FILE}
  "set_tests_properties(\${fowlnet_jvm_tests_jni} \${fowlnet_jvm_tests_jni_missing} PROPERTIES ENVIRONMENT \"${FOWLNET_JVM_TEST_ENV}\")\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${FOWLNET_JVM_TEST_ENV_FILE})

# The Java program that loads the library by name and calls its entry points. A `java` launcher
# is not built with the sanitizers, so their runtime is preloaded for the library.
set(preload)
if(FOWLNET_SANITIZE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(runtime libasan.so)
  else()
    set(runtime libclang_rt.asan-x86_64.so)
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE preload
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(preload "LD_PRELOAD=${preload}")
endif()
add_test(NAME jni.LoadLibraryCheck
  COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Xmx64m -XX:+UseSerialGC -Djava.library.path=${CMAKE_BINARY_DIR}/jni
    -cp ${FOWLNET_JAVA_SIDE_JAR} com.quillmoss.fowlnet.jvmtest.LoadLibraryCheck)
# Leak detection is off for this one process: LeakSanitizer's stop-the-world scan crashes on the
# threads of a `java` launcher (it reports "Tracer caught signal 11" and checks nothing). The
# same code's leaks are checked in test_jni, whose VM the test creates itself.
string(REPLACE "detect_leaks=1" "detect_leaks=0" launcher_env "${FOWLNET_JVM_TEST_ENV}")
set_tests_properties(jni.LoadLibraryCheck PROPERTIES TIMEOUT 600
  ENVIRONMENT "${launcher_env};${preload};XDG_DATA_HOME=${CMAKE_BINARY_DIR}/jni/data"
  FAIL_REGULAR_EXPRESSION "FAILED|WARNING|Sanitizer|runtime error")
