// The texts fit the panels that show them: measured with the game's font and the engine's own
// line breaking, at the sizes the screens use, against the generated pictures' sizes.

#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Application.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextRasterizer.h"
#include "tests/strings/TextUses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace stringlists;

struct FrameSize {
    float w = 0, h = 0;
};

// Frame and picture sizes from the resource manifest ("frame <plist> <name> <w> <h>").
std::map<std::string, FrameSize> manifestSizes() {
    std::map<std::string, FrameSize> sizes;
    std::ifstream in(std::string(FOWLNET_RESOURCES) + "/manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, sheet, name;
        FrameSize s;
        if (words >> kind >> sheet >> name >> s.w >> s.h && kind == "frame") sizes[name] = s;
    }
    return sizes;
}

// Where a group of texts is shown: font size, scale, wrapping width and the room it has.
struct Place {
    std::string what;
    std::vector<std::string> names;
    float fontSize;
    float wrapWidth;  // 0: breaks only at the text's own line breaks
    float maxWidth;
    float maxHeight;
    float scale = 1.0f;
};

std::vector<std::string> series(const std::string& prefix, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

std::vector<Place> places(std::map<std::string, FrameSize>& f) {
    const FrameSize bar = f["level_bar_bg.png"], row = f["achieve_item_bg_act.png"], plate = f["content_bg.png"];
    const FrameSize card = f["task_bg.png"], tag = f["task_drop.png"], bubble = f["task_hint.png"];
    const FrameSize item = f["item_bg.png"], info = f["item_info_bg.png"], prompt = f["prompt_bg.png"];
    const FrameSize share = f["panel_share.png"], tip = f["tip_bg_0.png"];
    return {
        // The title is centred at 135/426 of the level panel, between the number and the bar
        // that starts at 193/426.
        {"level panel", series("level_title_", 0, 12), 26, 0, 2 * (193 - 135) / 426.0f * bar.w, bar.h},
        {"achievement row", series("achieve_", 0, 33), 28, 0, row.w - 70 - 10, row.h / 2},
        {"achievement banner", series("achieve_", 0, 33), 35, 0, row.w - 80 * row.w / 512 - 10, row.h * 0.6f},
        // Right-aligned at 370, clear of the medal and its ribbon, which end at 60.
        {"achievement row", series("achieve_info_", 0, 33), 20, 0, 370 - 60 - 4, row.h / 2},
        {"map card", series("map_info_", 0, 2), 20, 0, plate.w - 16, plate.h},
        // Right-aligned at 0.45 of the card, clear of the icon that ends near -0.17.
        {"task card", {"task_hunt_birds", "task_continue_game", "task_next_lab"}, 17, 0, 0.61f * card.w, card.h},
        {"task tag", {"task_lab"}, 26, 0, 0.9f * tag.w, tag.h},
        {"task hint",
         {"task_new_lab", "task_completed_info", "task_failed_lab"},
         16,
         0,
         0.86f * bubble.w,
         0.8f * bubble.h},
        // The card's name band is its width less 40; a longer name is drawn smaller, to no
        // less than 85 %.
        {"shop card", series("weapon_name_", 0, 4), 24, 0, (item.w - 40) / 0.85f, 0.3f * item.h},
        {"shop card", series("prop_name_", 0, 4), 24, 0, (item.w - 40) / 0.85f, 0.3f * item.h},
        // From its top at 0.66 of the detail panel down to the price at 0.41.
        {"shop detail", series("weapon_info_", 0, 4), 22, 0.48f * info.w, 0.48f * info.w, 0.26f * info.h},
        {"shop detail", series("prop_info_", 0, 4), 22, 0.48f * info.w, 0.48f * info.w, 0.26f * info.h},
        {"prompt",
         {"prompt_1", "prompt_2", "info_ad_award", "extra_reward_info", "continue_log_info", "rate_success_info",
          "level_up_info", "prtscreen_failed"},
         26,
         0.75f * prompt.w,
         0.75f * prompt.w,
         0.8f * prompt.h},
        // Centred at 0.66 of the rating panel, below the stars that reach 67 px down from its top.
        {"rating panel",
         {"rate_info", "rate_thanks_info"},
         26,
         0.75f * share.w,
         0.75f * share.w,
         2 * (0.34f * share.h - 67)},
        // Centred 60/244 of the bubble from its bottom edge, inside the box drawn there: no more
        // than 48/244 above and below the centre.
        {"tip bubble", series("help_label_", 0, 16), 20, 0.7f * tip.w, 0.7f * tip.w, 2 * 48 / 244.0f * tip.h},
        {"tutorial hint", {"help_tips_touch_next", "help_tips_fire", "help_tips_end"}, 24, 0, 520, 120},
        {"loading screen", {"loading"}, 50, 0, 560, 120},
    };
}

class TextFitTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({FOWLNET_RESOURCES});
        // The faces the game prefers in this language, as the text manager sets them.
        engine::TextRasterizer::setPreferredFonts(
            QMTextManager::fontsForLanguage(engine::Application::languageFromCode(GetParam())));
        texts = loadTexts(GetParam());
        ASSERT_FALSE(texts.empty());
    }
    void TearDown() override {
        engine::TextRasterizer::setPreferredFonts({});
        engine::TextRasterizer::closeFonts();
    }

    engine::Size measure(const std::string& text, float size, float wrap) {
        engine::TextStyle style;
        style.fontFile = "fonts/font_fzcyt.ttf";
        style.fontSize = size;
        style.maxLineWidth = wrap;
        return engine::TextRasterizer::measure(text, style);
    }

    std::map<std::string, std::string> texts;
};

TEST_P(TextFitTest, EveryTextFitsWhereItIsShown) {
    auto sizes = manifestSizes();
    ASSERT_FALSE(sizes.empty()) << "no manifest";
    std::map<std::string, std::string> argsOf;
    for (const TextUse& use : textUses()) argsOf[use.name] = use.args;
    const std::string mapName = resolveBreaks(texts["map_name_1"]);
    for (const Place& place : places(sizes)) {
        ASSERT_GT(place.maxWidth, 0) << place.what << ": frame missing from the manifest";
        for (const std::string& name : place.names) {
            const std::string text = formatWorstCase(GameFormat(), resolveBreaks(texts[name]), argsOf[name], mapName);
            const engine::Size s = measure(text, place.fontSize, place.wrapWidth);
            EXPECT_GT(s.width, 0) << name;
            EXPECT_LE(s.width * place.scale, place.maxWidth) << place.what << ": " << name << " \"" << text << "\"";
            EXPECT_LE(s.height * place.scale, place.maxHeight) << place.what << ": " << name << " \"" << text << "\"";
        }
    }
}

// A level-up that opens a map shows the level text and the map text together in the prompt.
TEST_P(TextFitTest, LevelUpWithANewMapFitsThePrompt) {
    auto sizes = manifestSizes();
    const FrameSize prompt = sizes["prompt_bg.png"];
    ASSERT_GT(prompt.w, 0) << "no prompt picture in the manifest";
    const std::string levelUp = formatWorstCase(GameFormat(), resolveBreaks(texts["level_up_info"]), "d", "");
    for (const char* map : {"map_name_0", "map_name_1"}) {
        const std::string newMap =
            formatWorstCase(GameFormat(), resolveBreaks(texts["level_up_new_map"]), "s", resolveBreaks(texts[map]));
        const engine::Size s = measure(levelUp + newMap, 26, 0.75f * prompt.w);
        EXPECT_LE(s.width, 0.75f * prompt.w) << levelUp + newMap;
        EXPECT_LE(s.height, 0.8f * prompt.h) << levelUp + newMap;
    }
}

// Every character of every text is drawn by the game's font or one of its fallbacks, never as
// the missing-glyph box.
TEST_P(TextFitTest, EveryCharacterHasAGlyph) {
    engine::TextStyle style;
    style.fontFile = "fonts/font_fzcyt.ttf";
    style.fontSize = 20;
    ASSERT_GT(measure("A", 20, 0).width, 0) << "no game font";
    for (const auto& [name, text] : texts) {
        for (uint32_t cp : engine::TextRasterizer::missingCharacters(resolveBreaks(text), style)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", cp);
            ADD_FAILURE() << name << ": no glyph for " << hex;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values("en", "zh", "fr", "ru", "ko", "ja"));

// In Japanese the ideographs take their Japanese shapes from the shipped Japanese face, while
// Latin letters and digits keep the game font; other languages draw both with the game font.
TEST(LanguageFonts, JapaneseDrawsIdeographsWithItsOwnFace) {
    auto* files = engine::FileUtils::getInstance();
    const std::vector<std::string> savedPaths = files->getSearchPaths();
    files->setSearchPaths({FOWLNET_RESOURCES});
    engine::TextStyle style;
    style.fontFile = "fonts/font_fzcyt.ttf";
    style.fontSize = 40;
    auto drawnIn = [&](const char* language, const std::string& text) {
        engine::Application::getInstance()->setLanguageOverride(language);
        QMTextManager::releaseInstance();
        QMTextManager::getInstance();
        return engine::TextRasterizer::render(text, style).pixels;
    };
    const std::string ideographs = "\u76f4\u9aa8\u5199";  // shapes that differ between Chinese and Japanese
    const auto japanese = drawnIn("ja", ideographs);
    const auto latinInJapanese = drawnIn("ja", "Gold 150");
    const auto chinese = drawnIn("zh", ideographs);
    const auto latinInChinese = drawnIn("zh", "Gold 150");
    ASSERT_FALSE(japanese.empty());
    EXPECT_NE(japanese, chinese);
    EXPECT_EQ(latinInJapanese, latinInChinese);
    EXPECT_EQ(drawnIn("en", ideographs), chinese);
    engine::Application::getInstance()->setLanguageOverride("");
    QMTextManager::releaseInstance();
    engine::TextRasterizer::setPreferredFonts({});
    engine::TextRasterizer::closeFonts();
    files->setSearchPaths(savedPaths);
}

}  // namespace
