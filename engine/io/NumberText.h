#pragma once

#include <cerrno>
#include <charconv>
#include <limits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

// The text without the spaces, tabs and line breaks around it.
inline std::string_view trimmedText(std::string_view text) {
    constexpr std::string_view space = " \t\n\r";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The whole text (spaces around it and one leading '+' aside) as one number, or nothing: what
// the property-list reader and the settings store both accept as a number.
template <typename Number>
std::optional<Number> parseWholeNumber(std::string_view text) {
    text = trimmedText(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
#ifdef __EMSCRIPTEN__
    // This libc++ has no floating-point from_chars; the C library's reader (whose decimal point
    // is always '.') takes the same texts once its extras (signs, spaces, hex) are refused.
    if constexpr (std::is_floating_point_v<Number>) {
        if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\rxX") != std::string_view::npos)
            return std::nullopt;
        const std::string copy(text);
        char* end = nullptr;
        errno = 0;
        Number value{};
        if constexpr (std::is_same_v<Number, float>)
            value = std::strtof(copy.c_str(), &end);
        else if constexpr (std::is_same_v<Number, double>)
            value = std::strtod(copy.c_str(), &end);
        else
            value = std::strtold(copy.c_str(), &end);
        // Out of range (too large, or too small to be anything but zero) is refused, as
        // from_chars refuses it; the smallest (denormal) numbers are kept, as there.
        if (end != copy.c_str() + copy.size()) return std::nullopt;
        if (errno == ERANGE && (value == 0 || value == std::numeric_limits<Number>::infinity() ||
                                value == -std::numeric_limits<Number>::infinity()))
            return std::nullopt;
        return value;
    } else
#endif
    {
        Number value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
}

}  // namespace engine
