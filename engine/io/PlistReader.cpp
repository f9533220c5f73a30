/*
 * Turns the bytes of an XML property list into a tree of PlistValue by recursive descent over
 * pugixml's document. parse checks the root and hands its one value to parseValue, which picks a
 * reader by element name; parseDict and parseArray call back into it for their children. A false
 * from any level travels straight up, and parse then returns a null value.
 */
#include "engine/io/PlistReader.h"

#include "engine/io/NumberText.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

namespace engine {

namespace {

// Deeper nesting than any real list is refused rather than risking the stack.
constexpr int maxDepth = 256;

// The element's text; nullopt when it holds anything but text (a nested element).
std::optional<std::string> textOf(const pugi::xml_node& node) {
    // Text may come in several nodes, which are joined: "a<!-- x -->b" gives "ab".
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

// Only elements carry structure; whitespace and comments between them are layout.
bool isLayout(const pugi::xml_node& node) {
    if (node.type() == pugi::node_comment || node.type() == pugi::node_pi) {
        return true;
    }
    // A CDATA section is not layout even when blank, so one between elements makes the list
    // malformed.
    if (node.type() == pugi::node_pcdata) {
        return trimmedText(node.value()).empty();
    }
    return false;
}

// Declared ahead because the dict and array readers and this function call each other.
bool parseValue(const pugi::xml_node& node, int depth, PlistValue& out);

bool parseDict(const pugi::xml_node& node, int depth, PlistValue& out) {
    PlistDict dict;
    // Empty while a key is expected, set while its value is expected. This is how the flat run of
    // key, value, key, value is paired up.
    std::optional<std::string> key;
    for (const pugi::xml_node& child : node.children()) {
        if (isLayout(child)) {
            continue;
        }
        if (child.type() != pugi::node_element) {
            return false;
        }
        if (!key) {
            if (std::strcmp(child.name(), "key") != 0 || !(key = textOf(child))) {
                return false;
            }
            continue;
        }
        PlistValue value;
        if (!parseValue(child, depth + 1, value)) {
            return false;
        }
        // A repeated key keeps its last value.
        dict.insert_or_assign(std::move(*key), std::move(value));
        // Moving from the string leaves the optional set, so without this reset the next key would
        // be taken for a value.
        key.reset();
    }
    // The last key had no value after it.
    if (key) {
        return false;
    }
    out.value = std::move(dict);
    return true;
}

bool parseArray(const pugi::xml_node& node, int depth, PlistValue& out) {
    PlistArray array;
    for (const pugi::xml_node& child : node.children()) {
        if (isLayout(child)) {
            continue;
        }
        if (child.type() != pugi::node_element) {
            return false;
        }
        // Each element is parsed in place. The reference stays valid because this array doesn't
        // grow again until the call returns.
        if (!parseValue(child, depth + 1, array.emplace_back())) {
            return false;
        }
    }
    out.value = std::move(array);
    return true;
}

// Number also picks the kind of value stored. As int64_t, " +42 " gives 42, while "4.5" is refused
// because the whole text must be used up, and so is a number out of range.
template <typename Number>
bool parseNumberInto(const std::optional<std::string>& text, PlistValue& out) {
    if (!text) {
        return false;
    }
    const std::optional<Number> number = parseWholeNumber<Number>(*text);
    if (!number) {
        return false;
    }
    out.value = *number;
    return true;
}

bool parseValue(const pugi::xml_node& node, int depth, PlistValue& out) {
    // The value directly inside the plist element has depth 0, so depth 256 still passes and 257
    // fails the whole list.
    if (depth > maxDepth) {
        return false;
    }
    const std::string_view name = node.name();
    if (name == "dict") {
        return parseDict(node, depth, out);
    }
    if (name == "array") {
        return parseArray(node, depth, out);
    }
    // Dicts and arrays have to be handled before this, since textOf gives nothing for an element
    // with nested elements.
    const std::optional<std::string> text = textOf(node);
    if (name == "true" || name == "false") {
        // "<true/>" and "<true> </true>" pass, "<true>x</true>" does not.
        if (!text || !trimmedText(*text).empty()) {
            return false;
        }
        out.value = name == "true";
        return true;
    }
    if (name == "string" || name == "date" || name == "data") {
        if (!text) {
            return false;
        }
        // Kept untrimmed, and the content of data elements is not decoded.
        out.value = *text;
        return true;
    }
    if (name == "integer") {
        return parseNumberInto<int64_t>(text, out);
    }
    if (name == "real") {
        return parseNumberInto<double>(text, out);
    }
    return false;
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
    // A document without a root element gives an empty name here and is refused too.
    if (std::strcmp(root.name(), "plist") != 0) {
        return {};
    }
    PlistValue result;
    bool found = false;
    for (const pugi::xml_node& child : root.children()) {
        if (isLayout(child)) {
            continue;
        }
        // A second value inside the plist element is an error, and the first one is discarded with
        // it.
        if (found || child.type() != pugi::node_element || !parseValue(child, 0, result)) {
            return {};
        }
        found = true;
    }
    // Still null when the plist element held no value.
    return result;
}

}  // namespace engine
