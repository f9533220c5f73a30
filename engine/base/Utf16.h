#pragma once

#include <string>
#include <string_view>

namespace engine {

// Conversion between the engine's UTF-8 text and the UTF-16 of Java strings. Characters outside
// the Basic Multilingual Plane become surrogate pairs and come back whole. Malformed input (bad
// or overlong UTF-8, encoded surrogates, unpaired surrogates) becomes U+FFFD, so nothing malformed
// crosses over.
class Utf16 {
public:
    static std::u16string fromUtf8(std::string_view text);
    static std::string toUtf8(std::u16string_view text);
};

}  // namespace engine
