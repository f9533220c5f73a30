// Checks the generated resources against what the game's code asks for: every frame in a sheet
// that is loaded whenever it is used, every file present, every sheet well formed and every
// picture of the size the layouts rely on. The expectations are written out here on their own,
// apart from the generator's catalogue, so that an omission there is caught.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The build must define FOWLNET_RESOURCES as the resource directory. Manifest entries are relative
// to it and are joined with a slash.
const std::string kRes = FOWLNET_RESOURCES;

// Width and height in pixels. The default 0 x 0 stands for a failed load in pngSize and for an
// unknown frame in the last test.
struct Size {
    int w = 0, h = 0;
};

// The parsed manifest, indexed both from frame to sheets and from sheet to frames. Sheets are
// keyed by path, as in comm_res/menu.plist, but frames by bare name, so the same frame name in two
// sheets lands in one entry.
struct Manifest {
    std::set<std::string> files;
    std::map<std::string, Size> pictures;
    std::map<std::string, Size> sheets;                           // plist -> picture size
    // Holds a list so that a frame packed into two sheets shows up as two entries, which the first
    // test rejects.
    std::map<std::string, std::vector<std::string>> frameSheets;  // frame -> sheets holding it
    // These are source sizes: the sheet test compares them with sourceSize, not with the rectangle
    // a frame takes up in the picture. A repeated frame name overwrites the earlier size.
    std::map<std::string, Size> frameSizes;
    std::map<std::string, std::vector<std::string>> sheetFrames;
};

// Reads manifest.txt once, on the first call, and hands the same constant object to each test. A
// missing file raises no error here: the loop ends at once and the containers stay empty, which
// the first test reports through its check on frameSheets.
const Manifest& manifest() {
    static const Manifest m = [] {
        Manifest r;
        std::ifstream in(kRes + "/manifest.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            // Fields are split on whitespace, so a path or frame name must not contain a space.
            // The first word selects the kind of entry, and a line of a kind not handled below is
            // passed over silently.
            std::istringstream s(line);
            std::string kind, a, b;
            s >> kind >> a;
            if (kind == "file") {
                r.files.insert(a);
            } else if (kind == "picture") {
                Size z;
                s >> z.w >> z.h;
                r.pictures[a] = z;
            } else if (kind == "sheet") {
                Size z;
                // The word after the sheet's path is read into b only to get past it to the two
                // sizes.
                s >> b >> z.w >> z.h;
                r.sheets[a] = z;
            } else if (kind == "frame") {
                Size z;
                s >> b >> z.w >> z.h;
                // On a frame line a is the sheet and b the frame. The three indexes are filled
                // from the same line, which keeps them in step.
                r.frameSheets[b].push_back(a);
                r.frameSizes[b] = z;
                r.sheetFrames[a].push_back(b);
            }
        }
        return r;
    }();
    return m;
}

// Builds a resource name from a printf pattern. The overloads differ only in how many ints they
// take, and the pattern must hold that many %d, or snprintf reads arguments that were not passed.
// Results are cut at 95 characters. For example, "bird_%d_0_%d.png" with 3 and 6 gives
// bird_3_0_6.png.
std::string fmt(const char* pattern, int a) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}
std::string fmt(const char* pattern, int a, int b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}
std::string fmt(const char* pattern, int a, int b, int c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, a, b, c);
    return buf;
}
// Swaps the four characters of ".png" for "_en.png", so str_ad.png becomes str_ad_en.png. The name
// must therefore end in a three-letter extension.
std::string english(const std::string& name) { return name.substr(0, name.size() - 4) + "_en.png"; }

// Turns menu into comm_res/menu.plist. The result is compared as a string with the manifest's
// sheet paths, so both must be spelled alike.
std::string sheet(const std::string& stem) { return "comm_res/" + stem + ".plist"; }

// Sheets loaded at start and never released: frames used on every screen may live there.
const std::vector<std::string> kAlways = {sheet("prompt_scene"), sheet("achieve_scene"), sheet("freegold")};

// One expectation of the first test. The sheets are alternatives and one match is enough, so list
// only sheets that are all loaded wherever the frame is drawn.
struct Need {
    std::string frame;
    std::vector<std::string> sheets;  // the frame must be in one of these
};

// Takes the first list by value and appends to that copy, so shared lists such as kAlways stay
// unchanged.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds the expectations group by group through the three lambdas below, each of which appends to
// n. Loop bounds are the numbers of frames the code asks for, so a new animation frame or weapon
// level needs its bound raised here, or it goes unchecked.
std::vector<Need> expectedFrames() {
    std::vector<Need> n;
    auto in = [&](const std::string& f, std::vector<std::string> s) { n.push_back({f, std::move(s)}); };
    // Expects the plain picture and its _en twin in the same choice of sheets, so a missing
    // translation fails as a missing frame.
    auto local = [&](const std::string& f, const std::vector<std::string>& s) {
        in(f, s);
        in(english(f), s);
    };
    // Takes a stem without extension, unlike the other two lambdas: btn_close expands to
    // btn_close_nor.png and btn_close_dow.png.
    auto buttons = [&](const std::string& stem, const std::vector<std::string>& s) {
        in(stem + "_nor.png", s);
        in(stem + "_dow.png", s);
    };

    // Birds: fly frames per kind, four glide frames; the tutorial loads only birds_0 and shows
    // kinds 0-4; every map loads birds_0, birds_1 and birds_4; map 1 adds birds_2, map 2 birds_3.
    const int fly[20] = {4, 7, 7, 7, 6, 7, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 6, 6, 6, 6};
    // Any of the three will do for a kind that uses this list, because every map loads them all.
    std::vector<std::string> everyMap = {sheet("birds_0"), sheet("birds_1"), sheet("birds_4")};
    for (int k = 0; k < 20; ++k) {
        // Kinds 0-4 are tied to birds_0 because the tutorial loads no other bird sheet. Kind 14
        // must be in birds_2 and kind 17 in birds_3, while kinds 5-11 and 19 fall through to
        // everyMap.
        std::vector<std::string> s = k <= 4                 ? std::vector<std::string>{sheet("birds_0")}
                                     : (k >= 12 && k <= 15) ? std::vector<std::string>{sheet("birds_2")}
                                     : (k >= 16 && k <= 18) ? std::vector<std::string>{sheet("birds_3")}
                                                            : everyMap;
        // The middle digit is 0 for flying and 1 for gliding. Kind 0 thus asks for bird_0_0_0 to
        // bird_0_0_3 and bird_0_1_0 to bird_0_1_3, eight frames in all.
        for (int f = 0; f < fly[k]; ++f) in(fmt("bird_%d_0_%d.png", k, f), s);
        for (int f = 0; f < 4; ++f) in(fmt("bird_%d_1_%d.png", k, f), s);
    }
    // Weapons 0-3: barrels and two firing frames per level, shots and nets, in the kind's sheet.
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 5; ++l) {
            // The sheet follows the kind alone, so the five levels of a kind share it: 5 levels of
            // 4 names make 20 frames per sheet.
            std::vector<std::string> s = {sheet(fmt("weapon_%d", k))};
            in(fmt("weapon_%d_%d_%d.png", k, l, 0), s);
            in(fmt("weapon_%d_%d_%d.png", k, l, 1), s);
            in(fmt("bullet_%d_%d.png", k, l), s);
            in(fmt("net_%d_%d.png", k, l), s);
        }
    // The fifth weapon has a single barrel picture and no levels; its effects share its sheet,
    // giving 1 + 4 + 12 + 4 + 5 = 26 frames.
    std::vector<std::string> super = {sheet("super_weapon")};
    in("weapon_4_0_0.png", super);
    for (int f = 0; f < 4; ++f) in(fmt("lightning_%d.png", f), super);
    for (int f = 0; f < 12; ++f) in(fmt("collect_power_%d.png", f), super);
    for (int f = 0; f < 4; ++f) in(fmt("weapon_fire_%d.png", f), super);
    for (int f = 0; f < 5; ++f) in(fmt("light_%d.png", f), super);

    // Hunt HUD; the tutorial draws the same pieces and loads only game_ui of the two.
    std::vector<std::string> ui = {sheet("game_ui")};
    // Frames checked against this list may sit in either sheet. Those checked against ui fail if
    // they are moved to game_ui2, which the tutorial does not load.
    std::vector<std::string> hunt = {sheet("game_ui"), sheet("game_ui2")};
    for (const char* b :
         {"btn_camera", "btn_prop", "btn_gold", "btn_pause", "btn_plus", "btn_reduce", "btn_weapon_exchange"})
        buttons(b, ui);
    for (const char* f :
         {"clock.png", "level_bar_bg.png", "level_bar.png", "btn_egg_nor.png", "gold_num_bg.png", "power_bar_bg.png",
          "power_bg.png", "skill_effect_range.png", "num_x.png", "btn_prop_bg.png", "weapon_not_own.png"})
        in(f, ui);
    // The index runs over five props, five weapon icons and five gold pictures alike, which saves
    // separate loops but ties their counts together.
    for (int i = 0; i < 5; ++i) {
        in(fmt("btn_prop_%d_nor.png", i), ui);
        in(fmt("btn_prop_%d_dis.png", i), ui);
        in(fmt("weapon_icon_%d.png", i), ui);
        in(fmt("gold_%d.png", i), ui);
    }
    for (const char* f : {"btn_egg_dow.png", "btn_egg_dis.png", "task_bg.png", "task_btn.png", "task_tip.png",
                          "task_drop.png", "task_hint.png", "task_hunt.png", "task_game.png", "egg_0.png"})
        in(f, hunt);
    // Task layer's free-gold button and label are in the hunt and in the menu.
    buttons("free_gold", plus(kAlways, {}));
    local("str_ad.png", kAlways);

    // Golden eggs, prop balls.
    std::vector<std::string> egg = {sheet("egg_new")};
    for (int f = 0; f < 10; ++f) in(fmt("egg_new_%d.png", f), egg);
    in("egg_gold.png", egg);
    in("hammer.png", egg);
    for (int f = 0; f < 9; ++f) in(fmt("ice_effect_%d.png", f), {sheet("ice_effect")});
    for (int f = 0; f < 8; ++f) in(fmt("fire_effect_%d.png", f), {sheet("fire_effect")});

    // Shared by the prompt, the achievement banner and every panel's close button.
    for (const char* f : {"prompt_bg.png", "prompt_bird0.png", "prompt_bird1.png", "achieve_item_bg_act.png",
                          "achieve_item_bg_dis.png", "achieve_bg.png"})
        in(f, kAlways);
    buttons("btn_close", kAlways);
    // The spelling "titile" is part of the frame name and has to match the manifest. Five sheets
    // are accepted here, the three of kAlways and the two of the hunt.
    local("titile_levelup.png", plus(kAlways, hunt));
    local("str_titleachieve.png", kAlways);

    // Main menu.
    std::vector<std::string> menu = {sheet("menu")};
    for (const char* f : {"title.png", "flash.png", "menu_bottom_bar.png", "title_gold_0.png", "title_gold_1.png"})
        in(f, menu);
    for (int f = 0; f < 4; ++f) in(fmt("wing_%d.png", f), menu);
    for (int f = 0; f < 3; ++f) in(fmt("eye_%d.png", f), menu);
    // The start button carries text, so each of its two states also needs an _en picture. That is
    // why it goes through local twice and not through buttons.
    local("btn_start_nor.png", menu);
    local("btn_start_dow.png", menu);
    for (const char* b : {"btn_store", "btn_help", "btn_achieve", "btn_setting", "btn_moregame"}) buttons(b, menu);
    for (const char* f :
         {"menu_str_help.png", "menu_str_achievement.png", "menu_str_settings.png", "menu_str_more.png"})
        local(f, menu);
    buttons("btn_ad", plus(menu, kAlways));
    local("str_rate_award.png", plus(menu, kAlways));

    // Room selection.
    std::vector<std::string> room = {sheet("room_select_scene")};
    for (const char* f :
         {"roomselect_top_bg.png", "arrow_left.png", "arrow_right.png", "btn_closeroomselect.png", "map_bg.png",
          "dot_positive.png", "dot_negitive.png", "content_bg.png", "lock_bg.png", "lock.png"})
        in(f, room);
    for (int i = 0; i < 4; ++i) in(fmt("map_%d.png", i), room);
    local("str_titleroomselect.png", room);
    for (int i = 0; i < 3; ++i) local(fmt("map_name_%d.png", i), room);
    // Level labels are asked for with indexes 1 and 2 only, while map names run from 0 to 2 and
    // map pictures from 0 to 3.
    for (int i = 1; i < 3; ++i) local(fmt("map_level_%d.png", i), room);
    local("tip0.png", room);
    local("tip1.png", room);

    // Shop (its own sheet, loaded by the shop itself).
    std::vector<std::string> store = {sheet("store")};
    for (const char* f : {"store_bg.png", "storeTitle_bg.png", "btn_item_nor.png", "btn_item_dow.png", "item_bg.png",
                          "item_bg_dow.png", "sign_gold.png", "item_info_bg.png", "banner_item.png",
                          "btn_purchase_nor.png", "btn_purchase_dow.png", "sp_purchase_done.png", "prop_bianshen.png",
                          "prop_bingdong.png", "prop_huoyan.png", "prop_jiabei.png", "prop_wang.png"})
        in(f, store);
    // These shop pictures, weapon_0.png to weapon_4.png, are distinct from the barrels, whose
    // names carry two more numbers. Frame names must differ across sheets, because the first test
    // rejects a name found in two.
    for (int k = 0; k < 5; ++k) in(fmt("weapon_%d.png", k), store);
    for (const char* f :
         {"label_store.png", "bstr_weapon.png", "bstr_prop.png", "bstr_purchase.png", "str_purchase_done.png"})
        local(f, store);

    // Pause and settings panels share one sheet.
    std::vector<std::string> pause = {sheet("pause_scene")};
    for (const char* f : {"pause_panel.png", "switch_bg.png", "pause_btn_nor.png", "pause_btn_dow.png"}) in(f, pause);
    for (const char* f : {"str_music.png", "str_sound.png", "switch_on.png", "switch_off.png", "bstr_menu.png"})
        local(f, pause);

    std::vector<std::string> share = {sheet("share_scene")};
    for (const char* f : {"panel_share.png", "btn_bg_nor.png", "btn_bg_dow.png"}) in(f, share);
    local("btn_str_rate.png", share);
    std::vector<std::string> print = {sheet("print_scene")};
    for (const char* f : {"prtScreen_bg.png", "btn_savetonative_nor.png", "btn_savetonative_dow.png"}) in(f, print);

    // Tutorial and its tips.
    std::vector<std::string> help = {sheet("help_scene")};
    for (const char* f : {"circle.png", "hand.png", "help_birds.png", "teach_btn_bg_nor.png", "teach_btn_bg_dow.png",
                          "tip_bg_0.png", "tip_bg_1.png"})
        in(f, help);
    local("btn_str_exit.png", help);
    return n;
}

// A picture loaded on its own and not through a sheet. Width and height are checked separately, so
// one can be fixed while the other is left at 0.
struct PictureNeed {
    std::string path;
    int w, h;  // 0: any size
};

const std::vector<PictureNeed> kPictures = {
    {"imgs/menu_bg.png", 1136, 640},
    {"imgs/game_bg_0.png", 1136, 640},
    {"imgs/game_bg_1.png", 1136, 640},
    {"imgs/game_bg_2.png", 1136, 640},
    {"imgs/game_bottom_bar.png", 1136, 0},
    {"comm_res/title_en.png", 0, 0},
    // Atlas character maps: ten digits from '0' in the cell sizes the labels pass.
    {"comm_res/float_nums.png", 480, 48},
    {"comm_res/time_num.png", 240, 32},
    {"comm_res/game_gold_num.png", 360, 46},
    // Particle textures.
    {"comm_res/fire.png", 0, 0},
    {"comm_res/star3.png", 0, 0},
    {"comm_res/stars.png", 0, 0},
    {"comm_res/leaf.png", 0, 0},
};

// Sounds of the game, the one font and the string lists.
const std::vector<std::string> kOtherFiles = {"sound/bgm_menu.mp3",
                                              "sound/bgm_map.mp3",
                                              "sound/effect_button_in.mp3",
                                              "sound/effect_button_out.wav",
                                              "sound/effect_fire.mp3",
                                              "sound/effect_powerup.wav",
                                              "sound/effect_no_bullet.wav",
                                              "sound/effect_hit.mp3",
                                              "sound/effect_laser.wav",
                                              "sound/effect_catch.mp3",
                                              "sound/effect_gettingcoin.mp3",
                                              "sound/effect_egg.wav",
                                              "sound/effect_iceball.mp3",
                                              "sound/effect_fireball.wav",
                                              "sound/effect_levelup.mp3",
                                              "sound/effect_achievement.wav",
                                              "sound/effect_camera.mp3",
                                              "fonts/font_fzcyt.ttf",
                                              "fonts/font_ja.ttf",
                                              "qmgameinfo_en.plist",
                                              "qmgameinfo_zh.plist",
                                              "qmgameinfo_fr.plist",
                                              "qmgameinfo_ru.plist",
                                              "qmgameinfo_ko.plist",
                                              "qmgameinfo_ja.plist"};

// Stems of the sheets whose files and contents are tested. A sheet named only in expectedFrames
// gets no check of its plist or picture, so add a new one here as well.
const std::vector<std::string> kSheets = {
    "prompt_scene", "achieve_scene", "freegold",     "menu",      "room_select_scene", "birds_0",     "birds_1",
    "birds_2",      "birds_3",       "birds_4",      "game_ui",   "game_ui2",          "weapon_0",    "weapon_1",
    "weapon_2",     "weapon_3",      "super_weapon", "egg_new",   "ice_effect",        "fire_effect", "store",
    "pause_scene",  "share_scene",   "print_scene",  "help_scene"};

// Decodes the whole picture to learn its size, so a damaged file is noticed too. Returns 0 x 0 on
// failure, leaving the reason in IMG_GetError for the caller's message. The size is copied out
// before the surface is freed.
Size pngSize(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return {};
    Size z{s->w, s->h};
    SDL_FreeSurface(s);
    return z;
}

// Reads text such as {{2,4},{37,20}} into x=2, y=4, w=37, h=20. When it returns false some of the
// outputs may be unset, so callers must stop before using them.
bool parseRect(const std::string& text, int& x, int& y, int& w, int& h) {
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) == 4;
}

}  // namespace

// Looks up each expectation in the manifest alone, without opening a sheet. The sheet test ties
// the manifest to the real plists, so the two tests only prove the point together.
TEST(ResourceManifest, EveryFrameTheGameNamesIsInASheetLoadedWhereItIsUsed) {
    const Manifest& m = manifest();
    ASSERT_FALSE(m.frameSheets.empty()) << "no manifest at " << kRes;
    for (const Need& need : expectedFrames()) {
        auto it = m.frameSheets.find(need.frame);
        // A missing frame is recorded and the loop goes on, so one run lists all of them up to the
        // first duplicate.
        if (it == m.frameSheets.end()) {
            ADD_FAILURE() << "missing frame " << need.frame;
            continue;
        }
        // Ends the test on a duplicate, since the placement check below looks only at the first
        // sheet in the list.
        ASSERT_EQ(it->second.size(), 1u) << need.frame << " is in several sheets; releasing one would drop it";
        bool placed = false;
        for (const std::string& s : need.sheets) placed |= s == it->second[0];
        EXPECT_TRUE(placed) << need.frame << " is in " << it->second[0] << ", not in a sheet loaded where it is used";
    }
}

// Checks the listed names both in the manifest and on disk, so neither a stale manifest nor a
// forgotten file gets through. Opening the file is enough for sheets and other files; the single
// pictures are also decoded.
TEST(ResourceManifest, EveryFileTheGameLoadsExists) {
    const Manifest& m = manifest();
    for (const std::string& s : kSheets) {
        for (const char* ext : {".plist", ".png"}) {
            std::string path = "comm_res/" + s + ext;
            EXPECT_TRUE(m.files.count(path)) << "manifest lacks " << path;
            EXPECT_TRUE(std::ifstream(kRes + "/" + path).good()) << "missing " << path;
        }
    }
    for (const PictureNeed& p : kPictures) {
        EXPECT_TRUE(m.files.count(p.path)) << "manifest lacks " << p.path;
        Size z = pngSize(kRes + "/" + p.path);
        // Stops here because a failed load gives 0 x 0, and the size checks would then bury the
        // real cause.
        ASSERT_GT(z.w, 0) << "cannot load " << p.path << ": " << IMG_GetError();
        if (p.w) {
            EXPECT_EQ(z.w, p.w) << p.path;
        }
        if (p.h) {
            EXPECT_EQ(z.h, p.h) << p.path;
        }
    }
    for (const std::string& f : kOtherFiles) {
        EXPECT_TRUE(m.files.count(f)) << "manifest lacks " << f;
        EXPECT_TRUE(std::ifstream(kRes + "/" + f).good()) << "missing " << f;
    }
    // Every file the manifest lists is really there.
    for (const std::string& f : m.files)
        EXPECT_TRUE(std::ifstream(kRes + "/" + f).good()) << "listed but missing: " << f;
}

// Opens each plist and its picture and checks that they agree with each other and with the
// manifest. An ASSERT ends the whole test, so sheets after the failing one are not examined in
// that run.
TEST(ResourceManifest, SheetsParseAndTheirFramesLieInsideTheirPicture) {
    const Manifest& m = manifest();
    for (const std::string& stem : kSheets) {
        SCOPED_TRACE(stem);
        std::string plist = "comm_res/" + stem + ".plist";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kRes + "/" + plist).c_str())) << "cannot parse " << plist;
        pugi::xml_node top = doc.child("plist").child("dict");
        pugi::xml_node frames, metadata;
        // A plist dict is a flat run of key elements, each followed by its value. Stepping by key
        // siblings visits this level only, and the value is the dict that follows the key.
        for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key")) {
            std::string name = k.text().get();
            if (name == "frames") frames = k.next_sibling("dict");
            if (name == "metadata") metadata = k.next_sibling("dict");
        }
        ASSERT_TRUE(frames && metadata);
        std::map<std::string, std::string> meta;
        // The value may be an element of any type, so the next sibling is taken without a name.
        // This works because pugixml drops whitespace between elements by default.
        for (pugi::xml_node k = metadata.child("key"); k; k = k.next_sibling("key"))
            meta[k.text().get()] = k.next_sibling().text().get();
        EXPECT_EQ(meta["format"], "2");
        EXPECT_EQ(meta["textureFileName"], stem + ".png");
        Size picture = pngSize(kRes + "/comm_res/" + stem + ".png");
        ASSERT_GT(picture.w, 0) << IMG_GetError();
        // The size recorded in the metadata must equal that of the decoded picture; a picture
        // repacked without its plist is caught here.
        int sw = 0, sh = 0;
        ASSERT_EQ(std::sscanf(meta["size"].c_str(), "{%d,%d}", &sw, &sh), 2);
        EXPECT_EQ(sw, picture.w);
        EXPECT_EQ(sh, picture.h);

        std::set<std::string> inPlist;
        for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
            std::string name = k.text().get();
            inPlist.insert(name);
            std::map<std::string, pugi::xml_node> f;
            pugi::xml_node d = k.next_sibling("dict");
            // Collects the frame's fields by name. Asking the map for an absent field gives an
            // empty node with empty text, so the parsing below fails with the frame's name instead
            // of crashing.
            for (pugi::xml_node fk = d.child("key"); fk; fk = fk.next_sibling("key"))
                f[fk.text().get()] = fk.next_sibling();
            int x, y, w, h;
            ASSERT_TRUE(parseRect(f["frame"].text().get(), x, y, w, h)) << name;
            // A plist boolean is an empty element, so the value is the element's name and not its
            // text. Rotation is ruled out because the bounds below take w along x and h along y.
            EXPECT_EQ(std::string(f["rotated"].name()), "false") << name;
            EXPECT_GE(x, 0) << name;
            EXPECT_GE(y, 0) << name;
            // The far edge may touch the picture's border: with a width of 512, x=500 and w=12
            // pass, while w=13 fails.
            EXPECT_LE(x + w, picture.w) << name;
            EXPECT_LE(y + h, picture.h) << name;
            int sx, sy, cw, ch, srcW = 0, srcH = 0;
            ASSERT_TRUE(parseRect(f["sourceColorRect"].text().get(), sx, sy, cw, ch)) << name;
            ASSERT_EQ(std::sscanf(f["sourceSize"].text().get(), "{%d,%d}", &srcW, &srcH), 2) << name;
            // The coloured part must fit into the source picture. An offset of 2 and a width of 36
            // give 38, which fits a source 40 wide.
            EXPECT_LE(sx + cw, srcW) << name;
            EXPECT_LE(sy + ch, srcH) << name;
            auto size = m.frameSizes.find(name);
            ASSERT_NE(size, m.frameSizes.end()) << name << " is in the sheet but not in the manifest";
            EXPECT_EQ(srcW, size->second.w) << name;
            EXPECT_EQ(srcH, size->second.h) << name;
        }
        // The loop above only goes from plist to manifest. Comparing the sets also catches frames
        // the manifest lists for this sheet that the plist lacks. The call to at() throws if the
        // manifest has no frame for the sheet.
        const auto& listed = m.sheetFrames.at(plist);
        EXPECT_EQ(inPlist, std::set<std::string>(listed.begin(), listed.end()));
    }
}

// Guards sizes that feed into play and layout. The shot tolerance of 3 allows widths of 34 to 40,
// which by the formula below means speeds of about 23 to 27 per tick.
TEST(ResourceManifest, SizesTheGameComputesWith) {
    const Manifest& m = manifest();
    // An unknown frame comes back as 0 x 0, so checks against a fixed size or a lower bound fail
    // instead of dereferencing end().
    auto size = [&](const std::string& f) {
        auto it = m.frameSizes.find(f);
        return it == m.frameSizes.end() ? Size{} : it->second;
    };
    // A shot's speed is 25 per tick times its picture width over 37.
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 5; ++l) EXPECT_NEAR(size(fmt("bullet_%d_%d.png", k, l)).w, 37, 3) << k << ' ' << l;
    // Nets grow with kind and level, between about 90 and 220.
    int previous = 0;
    // The previous width carries over from one kind to the next, so net_1_0 must be wider than
    // net_0_4 and the 20 nets form one strictly rising series.
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 5; ++l) {
            Size z = size(fmt("net_%d_%d.png", k, l));
            EXPECT_GE(z.w, 80);
            EXPECT_LE(z.w, 230);
            EXPECT_GT(z.w, previous) << "net " << k << ' ' << l;
            previous = z.w;
        }
    // A bird's hit box comes from its frame: all frames of a kind share one size, kind 0 is
    // about 50 long and the treasure bird the biggest.
    for (int k = 0; k < 20; ++k) {
        // The first flying frame is the reference for its kind, and the four gliding frames are
        // measured against it.
        Size first = size(fmt("bird_%d_0_0.png", k));
        for (int f = 0; f < 4; ++f) {
            Size g = size(fmt("bird_%d_1_%d.png", k, f));
            EXPECT_EQ(g.w, first.w) << k;
            EXPECT_EQ(g.h, first.h) << k;
        }
        // Kind 19 is compared with itself here, so the bound has to allow equality.
        EXPECT_LE(first.h, size("bird_19_0_0.png").h) << k;
    }
    // The height of kind 0 may lie between 42 and 58.
    EXPECT_NEAR(size("bird_0_0_0.png").h, 50, 8);
    EXPECT_GE(size("bird_19_0_0.png").w, 220);
    // Localized pairs share a size so layouts do not change with the language.
    for (const auto& [name, z] : m.frameSizes) {
        // The length test comes first because subtracting 7 from a shorter size would wrap around.
        // For str_ad_en.png the first six characters plus ".png" give str_ad.png, and a missing
        // partner fails as 0 x 0.
        if (name.size() < 7 || name.compare(name.size() - 7, 7, "_en.png") != 0) continue;
        Size plain = size(name.substr(0, name.size() - 7) + ".png");
        EXPECT_EQ(plain.w, z.w) << name;
        EXPECT_EQ(plain.h, z.h) << name;
    }
    // The tip bubble's layout is given for a 339 x 244 picture.
    EXPECT_EQ(size("tip_bg_0.png").w, 339);
    EXPECT_EQ(size("tip_bg_0.png").h, 244);
}
