#include "tests/strings/TextUses.h"

#include "engine/io/FileUtils.h"

#include <cstdio>

namespace stringlists {

namespace {

// Both ends are included: first 0 and last 4 give five names, and a last below first gives none.
std::vector<TextUse> indexed(const std::string& prefix, int first, int last, const std::string& args = "") {
    std::vector<TextUse> uses;
    for (int i = first; i <= last; ++i) uses.push_back({prefix + std::to_string(i), args});
    return uses;
}

}  // namespace

std::vector<TextUse> textUses() {
    std::vector<TextUse> uses = {
        {"loading", ""},
        {"prompt_1", ""},
        {"prompt_2", ""},
        {"save_failed", ""},          // the toast of a save that failed
        {"prtscreen_failed", ""},     // a screenshot that could not be written or stored
        {"reward_ad_failed", ""},     // the toast when no rewarded video could be shown
        {"info_ad_award", "d"},       // the reward, 100
        {"extra_reward_info", "d"},   // the amount from the configuration server
        {"continue_log_info", "dd"},  // days in a row, gold
        {"rate_info", ""},
        {"rate_success_info", ""},
        {"rate_thanks_info", ""},   // the rating panel once its reward is paid
        {"level_up_info", "d"},     // the new level
        {"level_up_new_map", "s"},  // the map's name text
        {"task_lab", ""},
        {"task_new_lab", ""},
        {"task_next_lab", "dddd"},  // countdown minutes, seconds, then 0 and 6
        {"task_completed_info", ""},
        {"task_failed_lab", ""},
        {"task_hunt_birds", "dddddddd"},    // caught, required, gold, exp, used m:s, allowed m:s
        {"task_continue_game", "ddddddd"},  // minutes, gold, exp, used m:s, required m:s
        {"help_tips_touch_next", ""},
        {"help_tips_fire", ""},
        {"help_tips_end", ""},
        {"store_owned", ""},   // an owned weapon's card
        {"store_bought", ""},  // a purchase went through
    };
    for (auto group : {indexed("level_title_", 0, 99 / 8), indexed("map_name_", 0, 1), indexed("map_info_", 0, 2),
                       indexed("achieve_", 0, 33), indexed("achieve_info_", 0, 33), indexed("help_label_", 0, 16),
                       indexed("weapon_name_", 0, 4), indexed("weapon_info_", 0, 4), indexed("prop_name_", 0, 4),
                       indexed("prop_info_", 0, 4)})
        uses.insert(uses.end(), group.begin(), group.end());
    return uses;
}

std::string conversions(const std::string& format) {
    std::string kinds;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        ++i;
        if (i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::string("-+ #0'").find(format[i]) != std::string::npos) ++i;
        auto field = [&] {
            if (i < format.size() && format[i] == '*') {
                kinds += 'd';
                ++i;
            }
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        };
        field();
        if (i < format.size() && format[i] == '$') return kinds + "?";
        if (i < format.size() && format[i] == '.') {
            ++i;
            field();
        }
        if (i >= format.size()) return kinds + "?";
        switch (format[i]) {
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
            case 'o':
            case 'c': kinds += 'd'; break;
            case 's': kinds += 's'; break;
            default: kinds += '?';
        }
    }
    return kinds;
}

std::string resolveBreaks(std::string text) {
    // Working byte by byte cannot split a character, since the bytes of a multi-byte UTF-8
    // sequence are all above the ASCII range.
    for (char& c : text)
        if (c == '\\') c = '\n';
    return text;
}

std::map<std::string, std::string> loadTexts(const std::string& language, std::vector<std::string>* nonStrings) {
    const std::string path = std::string(FOWLNET_SOURCE_DIR) + "/assets/strings/qmgameinfo_" + language + ".plist";
    std::map<std::string, std::string> texts;
    for (const auto& [name, value] : engine::FileUtils::getInstance()->getDictFromPlistFile(path)) {
        if (const std::string* text = value.asString())
            texts[name] = *text;
        else if (nonStrings)
            nonStrings->push_back(name);
    }
    return texts;
}

}  // namespace stringlists
