#include "engine/io/PlistReader.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

namespace engine {

namespace {

// Deeper nesting than any real list is refused rather than risking the stack.
constexpr int maxDepth = 256;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The element's text; nullopt when it holds anything but text (a nested element).
std::optional<std::string> textOf(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata: text += child.value(); break;
            case pugi::node_comment:
            case pugi::node_pi: break;
            default: return std::nullopt;
        }
    }
    return text;
}

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Only elements carry structure; whitespace and comments between them are layout.
bool isLayout(const pugi::xml_node& node) {
    if (node.type() == pugi::node_comment || node.type() == pugi::node_pi) {
        return true;
    }
    if (node.type() == pugi::node_pcdata) {
        return trimmed(node.value()).empty();
    }
    return false;
}

std::optional<PlistValue> parseValue(const pugi::xml_node& node, int depth);

std::optional<PlistValue> parseDict(const pugi::xml_node& node, int depth) {
    PlistDict dict;
    std::optional<std::string> key;
    for (const pugi::xml_node& child : node.children()) {
        if (isLayout(child)) {
            continue;
        }
        if (child.type() != pugi::node_element) {
            return std::nullopt;
        }
        if (!key) {
            if (std::strcmp(child.name(), "key") != 0 || !(key = textOf(child))) {
                return std::nullopt;
            }
            continue;
        }
        std::optional<PlistValue> value = parseValue(child, depth + 1);
        if (!value) {
            return std::nullopt;
        }
        dict.insert_or_assign(std::move(*key), std::move(*value));
        key.reset();
    }
    if (key) {
        return std::nullopt;
    }
    return PlistValue{std::move(dict)};
}

std::optional<PlistValue> parseArray(const pugi::xml_node& node, int depth) {
    PlistArray array;
    for (const pugi::xml_node& child : node.children()) {
        if (isLayout(child)) {
            continue;
        }
        if (child.type() != pugi::node_element) {
            return std::nullopt;
        }
        std::optional<PlistValue> value = parseValue(child, depth + 1);
        if (!value) {
            return std::nullopt;
        }
        array.push_back(std::move(*value));
    }
    return PlistValue{std::move(array)};
}

std::optional<PlistValue> parseValue(const pugi::xml_node& node, int depth) {
    if (depth > maxDepth) {
        return std::nullopt;
    }
    const std::string_view name = node.name();
    if (name == "dict") {
        return parseDict(node, depth);
    }
    if (name == "array") {
        return parseArray(node, depth);
    }
    if (name == "true" || name == "false") {
        const std::optional<std::string> text = textOf(node);
        if (!text || !trimmed(*text).empty()) {
            return std::nullopt;
        }
        return PlistValue{name == "true"};
    }
    const std::optional<std::string> text = textOf(node);
    if (!text) {
        return std::nullopt;
    }
    if (name == "string" || name == "date" || name == "data") {
        return PlistValue{*text};
    }
    if (name == "integer") {
        if (const auto number = parseNumber<int64_t>(*text)) {
            return PlistValue{*number};
        }
        return std::nullopt;
    }
    if (name == "real") {
        if (const auto number = parseNumber<double>(*text)) {
            return PlistValue{*number};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

PlistValue PlistReader::parse(const void* data, size_t size) {
    pugi::xml_document document;
    // Whitespace-only text is kept where it is an element's only content: "<string> </string>".
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    if (size == 0 || !document.load_buffer(data, size, options)) {
        return {};
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "plist") != 0) {
        return {};
    }
    std::optional<PlistValue> result;
    for (const pugi::xml_node& child : root.children()) {
        if (isLayout(child)) {
            continue;
        }
        if (result || child.type() != pugi::node_element) {
            return {};
        }
        result = parseValue(child, 0);
        if (!result) {
            return {};
        }
    }
    return result ? std::move(*result) : PlistValue{};
}

}  // namespace engine
