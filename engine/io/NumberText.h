#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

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
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace engine
