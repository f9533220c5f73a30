/*
 * Builds a small stand-alone world for the field tests. SetUp writes plain pictures and sprite
 * sheets into the sandbox, points the resource search there, resets the player record, turns on
 * sound recording and starts an empty scene. The order matters: the files must exist before the
 * search path is switched and the field sheet loaded, and the scene comes last. TearDown puts the
 * shared engine state back, because the singletons outlive a single test. The small helpers at the
 * end read and write that shared state for the tests.
 */
#include "tests/field/WeaponFixture.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "progression/GameData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One picture to place in a sheet; the name is the full frame key, ".png" included.
struct FrameSpec {
    std::string name;
    int width;
    int height;
};

// Numbers run from 0 to count - 1, so series("light", 5, 60, 700) yields light_0.png to
// light_4.png, equal in size.
std::vector<FrameSpec> series(const std::string& prefix, int count, int width, int height) {
    std::vector<FrameSpec> frames;
    for (int i = 0; i < count; ++i) frames.push_back({prefix + "_" + std::to_string(i) + ".png", width, height});
    return frames;
}

void append(std::vector<FrameSpec>& to, const std::vector<FrameSpec>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Every frame starts at the sheet's top-left corner; the picture is as large as the largest.
void writeSheet(const std::string& folder, const std::string& name, const std::vector<FrameSpec>& frames) {
    // Starting from 1 keeps the picture from having a zero side if the list is empty. The field
    // sheet below ends up 426 x 700: its width comes from level_bar_bg.png and its height from the
    // light frames.
    int width = 1;
    int height = 1;
    for (const FrameSpec& f : frames) {
        width = std::max(width, f.width);
        height = std::max(height, f.height);
    }
    engine::Image picture(width, height);
    // Frames may overlap because the pixels are uniform; the frame sizes are what the tests depend
    // on.
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = 200;
    std::string png = name + ".png";
    // An ASSERT returns from this helper alone, which is why it must be void; SetUp carries on
    // afterwards and HasFatalFailure is not consulted.
    ASSERT_TRUE(picture.savePng(folder + png));
    std::ofstream plist(folder + name + ".plist");
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const FrameSpec& f : frames) {
        std::string w = std::to_string(f.width);
        std::string h = std::to_string(f.height);
        // Offset zero and a source size equal to the frame describe an untrimmed picture, so a
        // sprite's content size is the size given in FrameSpec.
        plist << "<key>" << f.name << "</key><dict><key>frame</key><string>{{0,0},{" << w << "," << h
              << "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
              << "<key>sourceColorRect</key><string>{{0,0},{" << w << "," << h << "}}</string>"
              << "<key>sourceSize</key><string>{" << w << "," << h << "}</string></dict>";
    }
    // The sheet names its texture without a folder: "comm_res/field_test.png" is written as
    // "field_test.png", since both files sit side by side.
    plist << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>"
          << std::filesystem::path(png).filename().string() << "</string><key>size</key><string>{" << width << ","
          << height << "}</string></dict></dict></plist>\n";
}

void writePicture(const std::string& folder, const std::string& name, int width, int height) {
    engine::Image picture(width, height);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = 255;
    ASSERT_TRUE(picture.savePng(folder + name));
}

}  // namespace

// The base class goes first, and sandbox, being a member, already exists here. Sizes chosen below
// are not arbitrary: tests derive shot speed, muzzle position and beam origin from them, so a
// change here shifts expected numbers there.
void WeaponFixture::SetUp() {
    EngineTest::SetUp();
    std::string folder = sandbox.path() + "res/";
    // The file writers do not create folders, so both must be there before the first sheet is
    // saved.
    std::filesystem::create_directories(folder + "comm_res");
    std::filesystem::create_directories(folder + "imgs");

    // Barrels 40 x 80 with two firing frames; shots 37 wide except kind 2, twice as wide.
    std::vector<FrameSpec> field;
    // Stops at kind 3 because kind 4 fires a beam and needs no bullet frames. Its barrels go into
    // the super_weapon sheet, and its nets are added after this loop.
    for (int kind = 0; kind < 4; ++kind) {
        for (int level = 0; level < 5; ++level) {
            std::string stem = "weapon_" + std::to_string(kind) + "_" + std::to_string(level);
            append(field, series(stem, 2, 40, 80));
            std::string suffix = std::to_string(kind) + "_" + std::to_string(level) + ".png";
            // Width sets the speed: 37 wide moves 25 units a step and 74 wide moves 50.
            field.push_back({"bullet_" + suffix, kind == 2 ? 74 : 37, 50});
            field.push_back({"net_" + suffix, 100, 100});
        }
    }
    for (int level = 0; level < 5; ++level) field.push_back({"net_4_" + std::to_string(level) + ".png", 100, 100});
    append(field, series("light", 5, 60, 700));
    append(field, series("gold", 5, 30, 30));
    field.push_back({"egg_0.png", 40, 50});
    field.push_back({"num_x.png", 30, 30});
    // Birds of kind 0 (4 flapping, 4 gliding frames) for the prop balls to hit.
    append(field, series("bird_0_0", 4, 60, 50));
    append(field, series("bird_0_1", 4, 60, 50));
    // The hunting scene's bottom bar: its buttons, chooser, gold digits and power bar.
    for (const char* button : {"btn_gold", "btn_pause", "btn_plus", "btn_reduce", "btn_weapon_exchange"}) {
        field.push_back({std::string(button) + "_nor.png", 60, 50});
        field.push_back({std::string(button) + "_dow.png", 60, 50});
    }
    for (int kind = 0; kind < 5; ++kind) field.push_back({"weapon_icon_" + std::to_string(kind) + ".png", 40, 40});
    field.push_back({"weapon_not_own.png", 40, 40});
    field.push_back({"gold_num_bg.png", 40, 50});
    field.push_back({"power_bar_bg.png", 250, 40});
    field.push_back({"power_bg.png", 220, 22});
    // The top bar: its buttons, the prop column, the level panel and the clock.
    for (const char* button : {"btn_camera", "btn_prop"}) {
        field.push_back({std::string(button) + "_nor.png", 80, 80});
        field.push_back({std::string(button) + "_dow.png", 80, 80});
    }
    for (int kind = 0; kind < 5; ++kind) {
        field.push_back({"btn_prop_" + std::to_string(kind) + "_nor.png", 72, 72});
        field.push_back({"btn_prop_" + std::to_string(kind) + "_dis.png", 72, 72});
    }
    field.push_back({"btn_prop_bg.png", 72, 72});
    field.push_back({"skill_effect_range.png", 360, 360});
    field.push_back({"level_bar_bg.png", 426, 94});
    field.push_back({"level_bar.png", 218, 22});
    // The task layer's buttons, card and bubble.
    for (const char* frame : {"task_btn.png", "task_tip.png", "btn_egg_nor.png", "btn_egg_dow.png", "btn_egg_dis.png"})
        field.push_back({frame, 90, 90});
    field.push_back({"task_drop.png", 91, 58});
    field.push_back({"task_bg.png", 299, 97});
    field.push_back({"task_hint.png", 137, 72});
    field.push_back({"clock.png", 84, 84});
    writeSheet(folder, "comm_res/field_test", field);

    std::vector<FrameSpec> super;
    for (int level = 0; level < 5; ++level) super.push_back({"weapon_4_" + std::to_string(level) + "_0.png", 60, 85});
    append(super, series("lightning", 4, 20, 20));
    append(super, series("collect_power", 12, 50, 50));
    append(super, series("weapon_fire", 4, 50, 50));
    // This sheet and the two effect sheets are written to disk only; SetUp loads none but
    // field_test itself.
    writeSheet(folder, "comm_res/super_weapon", super);
    writeSheet(folder, "comm_res/ice_effect", series("ice_effect", 9, 120, 120));
    writeSheet(folder, "comm_res/fire_effect", series("fire_effect", 8, 120, 120));
    for (const char* picture : {"comm_res/star3.png", "comm_res/stars.png", "comm_res/fire.png", "comm_res/leaf.png"}) {
        writePicture(folder, picture, 16, 16);
    }
    writePicture(folder, "comm_res/float_nums.png", 480, 48);
    writePicture(folder, "comm_res/game_gold_num.png", 360, 46);
    writePicture(folder, "comm_res/time_num.png", 240, 32);
    writePicture(folder, "imgs/game_bottom_bar.png", 1136, 90);
    writePicture(folder, "imgs/game_bg_0.png", 64, 64);
    // The top bar's and the task layer's labels take the game's font.
    std::filesystem::create_directories(folder + "fonts");
    std::filesystem::copy_file(std::string(FOWLNET_RESOURCES) + "/fonts/font_fzcyt.ttf",
                               folder + "fonts/font_fzcyt.ttf");

    // Saved before it is overwritten, for TearDown to restore. The new list holds the sandbox
    // folder alone, so a picture missing from it cannot be quietly found among the game's own
    // resources.
    savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({folder});
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("comm_res/field_test.plist"));

    // Drops the record left by an earlier test. This has to come before the first shareData()
    // below, or the achievements would be filled in on a record that is then thrown away.
    GameData::releaseData();
    // Accepts prompts and shows nothing, so no prompt picture is needed.
    GameData::setPromptPresenter([](const std::string&, int, float) {});
    // Every achievement already earned: no banner (with pictures of its own) interrupts the tests.
    GameData::shareData()->achievements.fill(true);
    // Muting and recording are independent: requests are logged without being heard, and sounds()
    // reads that log. Clearing it afterwards makes counts start from zero.
    engine::AudioEngine::getInstance()->setMuted(true);
    engine::AudioEngine::getInstance()->setRecording(true);
    engine::AudioEngine::getInstance()->clearRequests();
    scene = runEmptyScene();
}

// The base class goes last, mirroring SetUp, so the engine is still up while its singletons are
// reset.
void WeaponFixture::TearDown() {
    GameData::setPromptPresenter(nullptr);
    engine::AudioEngine::getInstance()->setRecording(false);
    engine::AudioEngine::getInstance()->clearRequests();
    engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    EngineTest::TearDown();
}

// Other kinds of request are skipped. Repeats are kept, which is what lets soundCount() tell one
// playing from two.
std::vector<std::string> WeaponFixture::sounds() {
    std::vector<std::string> paths;
    for (const auto& r : engine::AudioEngine::getInstance()->getRequests()) {
        if (r.kind == engine::AudioRequest::Kind::PlayEffect) paths.push_back(r.path);
    }
    return paths;
}

int WeaponFixture::soundCount(const std::string& path) {
    int n = 0;
    for (const std::string& p : sounds()) n += p == path ? 1 : 0;
    return n;
}

// Empties the whole request log, not just the effects.
void WeaponFixture::clearSounds() { engine::AudioEngine::getInstance()->clearRequests(); }

void WeaponFixture::setGold(unsigned value) { GameData::shareData()->gold = value; }

unsigned WeaponFixture::gold() { return GameData::shareData()->gold.getValue(); }
