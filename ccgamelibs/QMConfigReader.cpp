/*
 * Copies settings out of parsed JSON into the caller's fields without failing: a missing key
 * leaves the field alone, and for a value of the wrong type each reader has its own fallback. What
 * is taken or ignored is reported as a note to a listener, if one is set. Scope objects push path
 * segments on a shared stack while they live, so a note made deep inside a section carries its
 * full path. The listener and the stack are statics without a lock, so use them from one thread.
 */
#include "ccgamelibs/QMConfigReader.h"

#include "ccgamelibs/QMConfigUtils.h"

#include <rapidjson/document.h>

#include <cstring>

namespace {

QMConfigReader::Listener& listenerSlot() {
    static QMConfigReader::Listener listener;
    return listener;
}

std::vector<std::string>& scopes() {
    static std::vector<std::string> stack;
    return stack;
}

// Joins the open scopes and the key with dots, except before an index: google, channel_setting and
// ad_show_type give google.channel_setting.ad_show_type, while ad_list and [2] give ad_list[2]. An
// empty key names the scope itself.
std::string pathOf(const std::string& key) {
    std::string path;
    for (const std::string& s : scopes()) {
        if (!path.empty() && s[0] != '[') path += '.';
        path += s;
    }
    if (key.empty()) return path;
    if (!path.empty() && key[0] != '[') path += '.';
    return path + key;
}

// The type test comes first because FindMember requires an object. The pointer leads into the
// document and is valid only while that lives unchanged.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

std::string excerpt(const char* text, size_t length) { return QMConfigUtils::printableText(std::string(text, length)); }

}  // namespace

// Clears the path as well, since scopes opened under the old listener must not prefix notes for
// the new one.
void QMConfigReader::setListener(Listener listener) {
    listenerSlot() = std::move(listener);
    scopes().clear();
}

bool QMConfigReader::hasListener() { return static_cast<bool>(listenerSlot()); }

void QMConfigReader::note(Note::Kind kind, const std::string& key, const std::string& text) {
    if (!listenerSlot()) return;
    listenerSlot()(Note{kind, pathOf(key), text});
}

QMConfigReader::Scope::Scope(const std::string& segment) {
    if (hasListener()) scopes().push_back(segment);
}

// The empty test covers a listener set while this scope was open: its constructor then pushed
// nothing, or setListener has cleared the stack.
QMConfigReader::Scope::~Scope() {
    if (hasListener() && !scopes().empty()) scopes().pop_back();
}

std::string QMConfigReader::describe(const rapidjson::Value& value) {
    switch (value.GetType()) {
        case rapidjson::kNullType: return "null";
        case rapidjson::kFalseType: return "false";
        case rapidjson::kTrueType: return "true";
        case rapidjson::kObjectType: return "an object";
        case rapidjson::kArrayType: return "an array";
        case rapidjson::kStringType:
            return "the string \"" + excerpt(value.GetString(), value.GetStringLength()) + "\"";
        case rapidjson::kNumberType:
            // Tested from narrow to wide: 2147483647 is a plain integer, 2147483648 falls to
            // IsInt64, and IsUint64 is left with values above the signed 64-bit range. A 1.0 in
            // the document is parsed as a double and reads "the number 1.000000".
            if (value.IsInt()) return "the integer " + std::to_string(value.GetInt());
            if (value.IsInt64()) return "the integer " + std::to_string(value.GetInt64()) + " (beyond 32 bits)";
            if (value.IsUint64()) return "the integer " + std::to_string(value.GetUint64()) + " (beyond 32 bits)";
            return "the number " + std::to_string(value.GetDouble());
    }
    return "a value";
}

void QMConfigReader::readBool(const rapidjson::Value& object, const char* key, bool& field) {
    const rapidjson::Value* value = member(object, key);
    if (!value) return;
    // Unlike in readInt and readString, a value of the wrong type does change the field: 1 or
    // "true" gives false.
    field = value->IsTrue();
    if (value->IsBool()) {
        note(Note::Kind::Taken, key, field ? "true" : "false");
    } else {
        note(Note::Kind::Ignored, key, describe(*value) + " is not a boolean: read as false");
    }
}

void QMConfigReader::readInt(const rapidjson::Value& object, const char* key, int32_t& field) {
    const rapidjson::Value* value = member(object, key);
    if (!value) return;
    // 1.0 and 2147483648 both fail this test and keep the old value.
    if (value->IsInt()) {
        field = value->GetInt();
        note(Note::Kind::Taken, key, std::to_string(field));
    } else {
        note(Note::Kind::Ignored, key, describe(*value) + " is not a 32-bit integer: kept " + std::to_string(field));
    }
}

void QMConfigReader::readString(const rapidjson::Value& object, const char* key, std::string& field) {
    const rapidjson::Value* value = member(object, key);
    if (!value) return;
    if (value->IsString()) {
        field.assign(value->GetString(), value->GetStringLength());
        note(Note::Kind::Taken, key, describe(*value));
    } else {
        note(Note::Kind::Ignored, key, describe(*value) + " is not a string: kept the previous text");
    }
}

// Prefers the key for the device's language and falls back to the plain key when that one is
// missing or not a string. The comparison with the Chinese text runs only for a listener and
// changes no field.
void QMConfigReader::readLocalString(const rapidjson::Value& object, const char* key, std::string& field) {
    if (hasListener()) {
        const std::string chineseKey = std::string(key) + "_zh";
        const rapidjson::Value* plain = member(object, key);
        const rapidjson::Value* chinese = member(object, chineseKey.c_str());
        if (plain && chinese && plain->IsString() && chinese->IsString() && *plain == *chinese) {
            note(Note::Kind::Warning, key,
                 "the same text as " + chineseKey +
                     ": French, Russian, Korean and Japanese players read the plain key, so they would read Chinese");
        }
    }
    std::string localKey = QMConfigUtils::converToLocalKey(key);
    if (localKey != key) {
        const rapidjson::Value* value = member(object, localKey.c_str());
        if (value && value->IsString()) {
            field.assign(value->GetString(), value->GetStringLength());
            note(Note::Kind::Taken, localKey, describe(*value));
            return;
        }
        if (value) note(Note::Kind::Ignored, localKey, describe(*value) + " is not a string: the plain key is used");
    }
    readString(object, key, field);
}

const rapidjson::Value* QMConfigReader::section(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    if (!value) return nullptr;
    if (!value->IsObject()) {
        note(Note::Kind::Ignored, key, describe(*value) + " is not an object: the section is skipped");
        return nullptr;
    }
    return value;
}

void QMConfigReader::readAdList(const rapidjson::Value& section, const std::function<void()>& clear,
                                const std::function<void(const rapidjson::Value&)>& add) {
    const rapidjson::Value* list = member(section, "ad_list");
    if (!list) return;
    // Called before the type test: an ad_list of any type drops the earlier entries, so a channel
    // override replaces the list instead of extending it. Without the key the list stays.
    clear();
    if (!list->IsArray()) {
        note(Note::Kind::Ignored, "ad_list", describe(*list) + " is not an array: the list is left empty");
        return;
    }
    size_t taken = 0;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        std::string index = "[" + std::to_string(i) + "]";
        const rapidjson::Value& element = (*list)[i];
        // Counts accepted entries only, so skipped ones do not use up the limit.
        if (taken == MAX_AD_LIST) {
            note(Note::Kind::Ignored, "ad_list",
                 std::to_string(list->Size() - i) + " entries past the first " + std::to_string(MAX_AD_LIST) +
                     " are ignored");
            break;
        }
        // Both scopes end with the iteration, so notes on an entry read ad_list[2] while the
        // closing count is filed under ad_list alone.
        Scope scope("ad_list");
        if (!element.IsObject()) {
            note(Note::Kind::Ignored, index, describe(element) + " is not an object: skipped");
            continue;
        }
        Scope entry(index);
        add(element);
        ++taken;
    }
    note(Note::Kind::Info, "ad_list", std::to_string(taken) + (taken == 1 ? " ad" : " ads"));
}

void QMConfigReader::notePictureUrl(const char* key, const std::string& url) {
    if (!hasListener() || url.empty()) return;
    std::string name = QMConfigUtils::parseFileNameFromUrl(url);
    if (!QMConfigUtils::isSafeFileName(name)) {
        note(Note::Kind::Ignored, key,
             "the picture's file name \"" + excerpt(name.data(), name.size()) +
                 "\" is not safe: it is never downloaded");
    }
}

void QMConfigReader::noteUnknownKeys(const rapidjson::Value& object, std::initializer_list<const char*> known,
                                     const char* localized) {
    if (!hasListener() || !object.IsObject()) return;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        std::string name(it->name.GetString(), it->name.GetStringLength());
        bool found = false;
        for (const char* k : known) found = found || name == k;
        // Any language variant of a localized key is a key of the document, if not of this device.
        if (!found && localized) {
            size_t n = std::strlen(localized);
            // Accepts the localized key plus an underscore and exactly two characters: for title,
            // title_zh has 5 + 3 = 8 and passes, while title_zhs is unknown.
            found = name.size() == n + 3 && name.compare(0, n, localized) == 0 && name[n] == '_';
        }
        if (!found) note(Note::Kind::Ignored, excerpt(name.data(), name.size()), "unknown key");
    }
}
