#include "engine/io/IoLog.h"
#include "engine/io/UserDefault.h"
#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

namespace {

// Removed with everything in it when the process ends.
struct RunFolder {
    std::string path;
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::string& folder() {
    // Built on the first call, so the folder and the silent log hook are set up once per process
    // and later inputs reuse them.
    static const RunFolder run{[] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fowlnet-fuzz-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        engine::setIoLogHook([](const std::string&) {});
        return pattern + "/";
    }()};
    return run.path;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int settingsStore(const uint8_t* data, size_t size) {
    const std::string& dir = folder();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    const std::string file = dir + "UserDefault.xml";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Whatever loaded (perhaps nothing) is written out with one marker entry added...
    // Octal, not "\x01fuzz": a hex escape runs on through the "f" and makes one byte, 0x1f.
    const std::string marker = std::string("\001fuzz\0", 6);
    {
        engine::UserDefault store(file);
        store.setStringForKey(marker, "1");
        check(store.flush(), "a loaded store can be written");
    }
    const std::string first = readAll(file);
    // ...and reads back to the same content: writing it again gives the same bytes.
    {
        engine::UserDefault store(file);
        check(store.getStringForKey(marker) == "1", "the marker entry survives");
        store.deleteValueForKey(marker);
        store.setStringForKey(marker, "1");
        check(store.flush(), "a reloaded store can be written");
    }
    check(readAll(file) == first, "a written store reads back unchanged");
    return 0;
}

}  // namespace fuzz
