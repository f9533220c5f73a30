#pragma once

#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"

namespace platform {

// The program's name wherever the engine shows or stores one: the data folder under the
// user's data home, the window title and the HTTP User-Agent. The engine knows no name of
// its own; each entry point (the desktop program, the phone library) hands this one in.
inline constexpr const char* PRODUCT_NAME = "fowlnet";

// Names the engine's data folder and HTTP User-Agent after the program. Before the first
// look at the writable folder and the first request. Header-only, so that the phone library,
// which links no platform code, names them the same way.
inline void nameEngineServices() {
    engine::FileUtils::getInstance()->setDataFolderName(PRODUCT_NAME);
    engine::HttpClient::setUserAgent(PRODUCT_NAME);
}

}  // namespace platform
