# The browser build: the whole game compiled with emscripten against the SDL stack that
# scripts/web-deps.sh built from Debian's sources (FOWLNET_WEB_PREFIX), with the resources a
# desktop build generated (FOWLNET_WEB_RESOURCES). Emscripten's own SDL ports would download at
# build time, so the static libraries are linked by their full paths. Configure with
#   emcmake cmake -S . -B build/web -DFOWLNET_WEB_PREFIX=... -DFOWLNET_WEB_RESOURCES=...
# Outputs in the build folder: fowlnet.js, fowlnet.wasm, fowlnet.data, index.html, shell.js;
# and test_web_* programs for node (ctest runs them).

set(FOWLNET_WEB_PREFIX "" CACHE PATH "The SDL stack built for WebAssembly (scripts/web-deps.sh prints it)")
set(FOWLNET_WEB_RESOURCES "" CACHE PATH "A desktop build's generated Resources folder")
option(FOWLNET_WEB_TESTS "Build the pure test folders for node" ON)
if(NOT EXISTS "${FOWLNET_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "FOWLNET_WEB_PREFIX must name the folder scripts/web-deps.sh printed")
endif()
if(NOT EXISTS "${FOWLNET_WEB_RESOURCES}/manifest.txt")
  message(FATAL_ERROR "FOWLNET_WEB_RESOURCES must name a desktop build's Resources folder")
endif()
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

# Header-only libraries from the machine, reached through links so that no other machine
# header (glibc's) can be picked up instead of emscripten's.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir rapidjson CLI)
  if(NOT EXISTS ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

# The bridge's JNI backend compiles everywhere (it is only ever used inside a Java VM): the
# headers of the JDK that scripts/deps.sh installs, found from its javac as the desktop does.
find_program(web_javac javac REQUIRED NO_CMAKE_FIND_ROOT_PATH)
get_filename_component(web_jdk ${web_javac} REALPATH)
get_filename_component(web_jdk ${web_jdk} DIRECTORY)
get_filename_component(web_jdk ${web_jdk} DIRECTORY)
foreach(header ${web_jdk}/include/jni.h ${web_jdk}/include/linux/jni_md.h)
  get_filename_component(name ${header} NAME)
  if(NOT EXISTS ${host_headers}/${name})
    file(CREATE_LINK ${header} ${host_headers}/${name} SYMBOLIC)
  endif()
endforeach()

# The compositor's SSE2 spans become wasm SIMD.
add_compile_options(-msimd128 -msse2)
set(web_prefix ${FOWLNET_WEB_PREFIX})
add_library(web_sdl INTERFACE)
target_include_directories(web_sdl INTERFACE ${web_prefix}/include ${web_prefix}/include/SDL2 ${host_headers})
target_link_libraries(web_sdl INTERFACE
  ${web_prefix}/lib/libSDL2_ttf.a ${web_prefix}/lib/libfreetype.a ${web_prefix}/lib/libSDL2_image.a
  ${web_prefix}/lib/libSDL2_mixer.a ${web_prefix}/lib/libSDL2.a ${web_prefix}/lib/libpugixml.a)
add_library(pugixml::pugixml ALIAS web_sdl)

fowlnet_library(engine engine)
target_link_libraries(engine PUBLIC web_sdl)
fowlnet_library(ccgamelibs ccgamelibs)
target_link_libraries(ccgamelibs PUBLIC engine)
include(${CMAKE_SOURCE_DIR}/cmake/GameLibraries.cmake)
fowlnet_library(platform platform)
target_link_libraries(platform PUBLIC game)
target_compile_definitions(platform PUBLIC FOWLNET_VERSION="${PROJECT_VERSION}")
# The command line's parser reports bad options by exception; only it is built with them, so
# the rest of the game keeps emscripten's fast calls.
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/DesktopOptions.cpp PROPERTIES COMPILE_OPTIONS -fexceptions)

# SDL's audio and our page calls need these runtime functions. Their names start with '$', which
# no generator passes through a shell intact, so they go in a file.
set(web_js_library_list ${CMAKE_BINARY_DIR}/library-functions.json)
file(WRITE ${web_js_library_list} "[\"$autoResumeAudioContext\", \"$dynCall\", \"$stringToNewUTF8\"]\n")
set(web_js_library_funcs "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_js_library_list}")
set(web_link_common -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  ${web_js_library_funcs})

add_executable(fowlnet app/main.cpp app/BrowserLoop.cpp)
target_link_libraries(fowlnet PRIVATE platform)
# The page names the resource folder (the bundle's /Resources/); there is no install in a browser.
target_compile_definitions(fowlnet PRIVATE FOWLNET_INSTALLED_RESOURCES="")
target_link_options(fowlnet PRIVATE ${web_link_common} -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=['_main','_malloc','_free'] -sEXPORTED_RUNTIME_METHODS=['FS','callMain','UTF8ToString']
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sMIN_WEBGL_VERSION=1
  --preload-file ${FOWLNET_WEB_RESOURCES}@/Resources)
set_property(TARGET fowlnet APPEND PROPERTY LINK_DEPENDS ${FOWLNET_WEB_RESOURCES}/manifest.txt)
# The page is our own (emscripten's .html output would also crash its minifier at -O2).
foreach(page index.html shell.js)
  add_custom_command(TARGET fowlnet POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${page} ${CMAKE_BINARY_DIR}/${page})
endforeach()

if(FOWLNET_WEB_TESTS)
  enable_testing()
  # GoogleTest from Debian's source package of it, built here for node.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(web_testsupport STATIC tests/support/TempFolder.cpp tests/support/SettingsSandbox.cpp
    tests/support/SmallTmpfs.cpp tests/support/EngineHarness.cpp)
  target_include_directories(web_testsupport PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(web_testsupport PUBLIC platform gtest gmock)
  target_compile_definitions(web_testsupport PUBLIC FOWLNET_RESOURCES="${FOWLNET_WEB_RESOURCES}"
    FOWLNET_SOURCE_DIR="${CMAKE_SOURCE_DIR}" FOWLNET_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The folders whose tests need no window, no server and no second process: the files, the
  # settings store, the texts, the tools, the record, and the saved corpora of the parsers (the
  # configuration document among them). Each entry: name, then its files split by "|".
  set(web_tests
    "engine_io:tests/engine/io/AtomicFileTest.cpp|tests/engine/io/FileUtilsTest.cpp|tests/engine/io/PlistTest.cpp|tests/engine/io/UserDefaultTest.cpp"
    "ccgamelibs:tests/ccgamelibs/QMToolsTest.cpp|tests/ccgamelibs/QMTextManagerTest.cpp"
    "progression:tests/progression/GameDataTest.cpp"
    "fuzz:tests/fuzz/FuzzCorpusTest.cpp|fuzz/FuzzCheck.cpp|fuzz/PlistReaderFuzz.cpp|fuzz/SettingsStoreFuzz.cpp|fuzz/RecordValuesFuzz.cpp|fuzz/ConfigDocumentFuzz.cpp")
  # What node's emulation of the machine's files cannot show: hard links (the write sequence
  # with a second name, and the one failure that relies on it) and FIFOs.
  set(web_skip_engine_io "AtomicFileTest.AWriteIsWrittenSyncedClosedRenamedThenTheFolderSynced:FileUtilsTest.FailedWriteAtAnyStepKeepsOldFile:UserDefaultTest.OnlyRegularFilesUpToTheCapAreRead:AtomicFileTest.OnlyARegularFileOrALinkToOneIsReplaced")
  # Keeping a damaged backup aside under a second name takes a hard link.
  set(web_skip_progression "GameDataTest.ADamagedMainFileWithAGoodBackupLoadsTheBackupAndKeepsIt")
  find_program(NODE node REQUIRED)
  foreach(entry IN LISTS web_tests)
    string(FIND "${entry}" ":" colon)
    string(SUBSTRING "${entry}" 0 ${colon} name)
    math(EXPR after "${colon} + 1")
    string(SUBSTRING "${entry}" ${after} -1 sources)
    string(REPLACE "|" ";" sources "${sources}")
    add_executable(test_web_${name} ${sources})
    target_link_libraries(test_web_${name} PRIVATE web_testsupport gtest_main)
    # The tests use the machine's real files (temporary folders, the resources) through node.
    target_link_options(test_web_${name} PRIVATE ${web_link_common} -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
    add_test(NAME web.${name} COMMAND ${NODE} --no-experimental-fetch ${CMAKE_BINARY_DIR}/test_web_${name}.js
      --gtest_filter=-${web_skip_${name}} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(web.${name} PROPERTIES TIMEOUT 600)
  endforeach()
endif()
