// libFuzzer target for the remote configuration document (built with -DFOWLNET_FUZZ=ON and
// clang). Run: build/fuzz/fuzz_config_document NEW_INPUTS_DIR fuzz/corpus/config_document
#include "engine/io/FileUtils.h"
#include "fuzz/ConfigDocumentInput.h"

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The managers read and may write the settings store: a scratch folder, never the player's.
    std::string pattern = (std::filesystem::temp_directory_path() / "fowlnet-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    engine::FileUtils::getInstance()->setWritablePath(pattern + "/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runConfigDocumentInput(data, size);
    return 0;
}
