#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Typed reads from the remote configuration document. Every value is checked before it is
// used: an absent key leaves the field alone, a value of the wrong type is ignored (booleans:
// anything but the literal true reads as false). What was taken and what was ignored can be
// reported to a listener, which the document checker prints.
class QMConfigReader {
public:
    struct Note {
        // Warning: taken as written, but most likely not what the writer meant.
        enum class Kind { Taken, Ignored, Warning, Info };
        Kind kind;
        std::string path;  // "comment_setting.comment_reward", "google.qm_btn_ad.ad_list[2]"
        std::string text;
    };
    using Listener = std::function<void(const Note&)>;

    // Installed while a document is checked; none in play.
    static void setListener(Listener listener);
    [[nodiscard]] static bool hasListener();
    static void note(Note::Kind kind, const std::string& key, const std::string& text);

    // Names the object being read for the notes made while it lives.
    class Scope {
    public:
        explicit Scope(const std::string& segment);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static void readBool(const rapidjson::Value& object, const char* key, bool& field);
    static void readInt(const rapidjson::Value& object, const char* key, int32_t& field);
    static void readString(const rapidjson::Value& object, const char* key, std::string& field);
    // The language-suffixed key first (QMConfigUtils::converToLocalKey); when it is absent or
    // not a string, the plain key. A listener is warned when the plain key holds the same text
    // as the "_zh" one: the languages without a suffix of their own would read Chinese.
    static void readLocalString(const rapidjson::Value& object, const char* key, std::string& field);
    // The member `key` when it is an object; null when absent or of another type (noted).
    [[nodiscard]] static const rapidjson::Value* section(const rapidjson::Value& object, const char* key);
    static constexpr size_t MAX_AD_LIST = 32;
    // "ad_list" of an ad section: when present, `clear` runs, then `add` for each element that
    // is an object, in order, up to MAX_AD_LIST of them; other elements are skipped.
    static void readAdList(const rapidjson::Value& section, const std::function<void()>& clear,
                           const std::function<void(const rapidjson::Value&)>& add);
    // Notes a picture address whose file name is not safe: it will never be downloaded.
    static void notePictureUrl(const char* key, const std::string& url);
    // Notes every member of `object` that no reader takes (only while a listener listens).
    static void noteUnknownKeys(const rapidjson::Value& object, std::initializer_list<const char*> known,
                                const char* localized = nullptr);

    // How a value looks in a note: its JSON type and a short excerpt.
    [[nodiscard]] static std::string describe(const rapidjson::Value& value);
};
