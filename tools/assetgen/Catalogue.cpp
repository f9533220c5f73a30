/*
 * Builds the list of pictures to be drawn: the sheets with their named, sized frames, then the
 * pictures that stand alone. One function per sheet fills a SheetBuilder and returns its entry,
 * and the Catalogue constructor calls these functions in turn. What an entry stores is a closure,
 * so the painting itself waits until that closure is run with a cairo context. Pictures that float
 * free go through fitted(), which gives the frames of one group a common scale, while the rest are
 * added as drawn. The closures outlive the functions that make them, so they capture their numbers
 * and texts by value.
 */
#include "tools/assetgen/Catalogue.h"

#include "tools/assetgen/BirdPainter.h"
#include "tools/assetgen/EffectPainter.h"
#include "tools/assetgen/Fit.h"
#include "tools/assetgen/GameData.h"
#include "tools/assetgen/HudPainter.h"
#include "tools/assetgen/PanelPainter.h"
#include "tools/assetgen/ScenePainter.h"
#include "tools/assetgen/WeaponPainter.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

using namespace gamedata;

namespace {

// Formats a picture name from a printf pattern, as "map_%d.png" with 2 gives "map_2.png". The
// pattern must hold one int conversion for each number passed, since snprintf cannot check it at
// run time. The buffer keeps 95 characters and the terminator, and a longer result would be cut
// there.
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

// The drawings of one free-floating animation, all of one size, each kept clear of the frame's edge
// by one fit they share; whichever frame is drawn first measures it for all.
std::vector<DrawFn> fitted(int w, int h, std::vector<DrawFn> draws) {
    // Held through a shared_ptr by each closure of the group, so the fit and the drawings live as
    // long as any one of them does. The once_flag can be neither copied nor moved, which is why
    // the struct is created in place and then filled in.
    struct Shared {
        int w = 0, h = 0;
        std::vector<DrawFn> draws;
        std::once_flag measured;
        Fit fit;
    };
    auto shared = std::make_shared<Shared>();
    shared->w = w;
    shared->h = h;
    shared->draws = std::move(draws);
    std::vector<DrawFn> out;
    for (size_t i = 0; i < shared->draws.size(); ++i)
        out.push_back([shared, i](cairo_t* cr, double fw, double fh) {
            // The fit is measured from the complete list of drawings, not just from drawing i, so
            // the result does not depend on which frame comes first. If frames are drawn on
            // several threads, the others wait here until the fit is ready. Should the measuring
            // throw, the flag stays unset and the next call tries again.
            std::call_once(shared->measured, [&] { shared->fit = Fit::into(shared->w, shared->h, shared->draws); });
            cairo_save(cr);
            // The fit changes the context before the drawing runs, and the save and restore around
            // both keep that change from reaching whatever the caller draws next.
            shared->fit.apply(cr, fw, fh);
            shared->draws[i](cr, fw, fh);
            cairo_restore(cr);
        });
    return out;
}

// The "_en" twin of a localized picture name: "switch_on.png" -> "switch_on_en.png".
std::string englishName(const std::string& name) { return name.substr(0, name.size() - 4) + "_en.png"; }

// Collects the frames of one sheet in the order of the calls. Each method ends in add(), directly
// or through another method, and returns the builder so that calls can be chained. The choice of
// method settles two things: whether a picture is fitted clear of its edge, and how many variants
// of it are made.
class SheetBuilder {
public:
    explicit SheetBuilder(std::string path) { sheet.path = std::move(path); }

    // The base of the other methods. A plain call marks the frame Edge::Touch and stores the
    // drawing unchanged, so panels and bars may fill their whole size; sprites() passes
    // Edge::Clear along with drawings that are already fitted.
    SheetBuilder& add(std::string name, int w, int h, DrawFn draw, Edge edge = Edge::Touch) {
        sheet.frames.push_back({std::move(name), w, h, std::move(draw), edge});
        return *this;
    }
    // The frames of one animation that floats free over the scene, all w x h and kept clear of
    // their edge at one scale.
    SheetBuilder& sprites(int w, int h, std::vector<std::pair<std::string, DrawFn>> frames) {
        // Names and drawings are split because fitted() takes drawings only. It returns as many as
        // it was given and in the same order, so index i joins each name to its own drawing again.
        // The drawings are moved out of the pairs, but the names stay intact until the second
        // loop.
        std::vector<DrawFn> draws;
        for (auto& f : frames) draws.push_back(std::move(f.second));
        draws = fitted(w, h, std::move(draws));
        for (size_t i = 0; i < frames.size(); ++i)
            add(std::move(frames[i].first), w, h, std::move(draws[i]), Edge::Clear);
        return *this;
    }
    // Numbers the frames from 0 to count - 1 and hands the number to the drawing: a count of 4
    // with "wing_%d.png" gives wing_0.png to wing_3.png. Each closure keeps its own copy of draw,
    // so the caller may pass a temporary lambda.
    SheetBuilder& sprites(int w, int h, int count, const char* pattern,
                          const std::function<void(cairo_t*, double, double, int)>& draw) {
        std::vector<std::pair<std::string, DrawFn>> frames;
        for (int f = 0; f < count; ++f)
            frames.emplace_back(fmt(pattern, f), [draw, f](cairo_t* cr, double fw, double fh) { draw(cr, fw, fh, f); });
        return sprites(w, h, std::move(frames));
    }
    // A group of one, so the picture gets a fit of its own. Two sprite() calls never share a
    // scale; frames that must keep their relative size belong in one sprites() call.
    SheetBuilder& sprite(std::string name, int w, int h, DrawFn draw) {
        return sprites(w, h, {{std::move(name), std::move(draw)}});
    }
    // A picture with writing: the plain name in Chinese, the "_en" name in English.
    SheetBuilder& local(const std::string& name, int w, int h,
                        std::function<void(cairo_t*, double, double, Lang)> draw) {
        // Both languages use the same size and the same drawing, which picks its text from the
        // Lang argument. englishName() cuts off the last four characters, so the name has to end
        // in ".png" or another extension of that length.
        add(name, w, h, [draw](cairo_t* cr, double fw, double fh) { draw(cr, fw, fh, Lang::Zh); });
        add(englishName(name), w, h, [draw](cairo_t* cr, double fw, double fh) { draw(cr, fw, fh, Lang::En); });
        return *this;
    }
    // A writing-only label picture.
    SheetBuilder& label(const std::string& name, int w, int h, const char* zh, const char* en, LabelStyle style) {
        // Copied into strings so that the closure owns both texts and does not depend on the
        // pointers passed in.
        std::string z = zh, e = en;
        return local(name, w, h, [z, e, style](cairo_t* cr, double fw, double fh, Lang lang) {
            PanelPainter::label(cr, fw, fh, lang == Lang::Zh ? z : e, style);
        });
    }
    // Two label pictures of one size shown together (a panel's row names): lettered at the
    // size the longer of the two allows, in each language.
    SheetBuilder& labelPair(const std::string& nameA, const std::string& nameB, int w, int h, const char* zhA,
                            const char* enA, const char* zhB, const char* enB, LabelStyle style) {
        // Each name is measured at the full w x h and the smaller size wins, separately for each
        // language. If one name allowed 30 and the other 26, both would be lettered at 26. Two
        // separate label() calls would leave each picture to find its own size, and the two rows
        // could then differ.
        double zhPx = std::min(PanelPainter::labelSize(w, h, zhA, style), PanelPainter::labelSize(w, h, zhB, style));
        double enPx = std::min(PanelPainter::labelSize(w, h, enA, style), PanelPainter::labelSize(w, h, enB, style));
        for (int i = 0; i < 2; ++i) {
            std::string z = i == 0 ? zhA : zhB, e = i == 0 ? enA : enB;
            local(i == 0 ? nameA : nameB, w, h,
                  [z, e, style, zhPx, enPx](cairo_t* cr, double fw, double fh, Lang lang) {
                      PanelPainter::label(cr, fw, fh, lang == Lang::Zh ? z : e, style, lang == Lang::Zh ? zhPx : enPx);
                  });
        }
        return *this;
    }
    // Normal and pressed states of one button drawing.
    SheetBuilder& button(const std::string& stem, int w, int h,
                         std::function<void(cairo_t*, double, double, bool)> draw) {
        // The drawing's bool is the pressed state: "btn_plus" yields btn_plus_nor.png drawn with
        // false and btn_plus_dow.png drawn with true. Buttons with a third state or with writing
        // on them cannot use this method and are spelled out in their sheets.
        add(stem + "_nor.png", w, h, [draw](cairo_t* cr, double fw, double fh) { draw(cr, fw, fh, false); });
        add(stem + "_dow.png", w, h, [draw](cairo_t* cr, double fw, double fh) { draw(cr, fw, fh, true); });
        return *this;
    }

    // Read directly by the sheet functions once the last frame is in; there is no closing step to
    // call.
    SheetEntry sheet;
};

// Adds the frames of several bird kinds to one sheet. Each kind gets its own sprites() call, so
// the scale is common to the poses of one kind but not to different kinds. A kind is used as an
// index into kBirdFlyFrames and must lie within that table.
SheetEntry birdSheet(const char* path, std::initializer_list<int> kinds) {
    SheetBuilder b(path);
    for (int kind : kinds) {
        int w, h;
        BirdPainter::size(kind, w, h);
        int fly = kBirdFlyFrames[kind];
        // Flying and gliding share one scale, so the widest wing pose of either fits.
        std::vector<std::pair<std::string, DrawFn>> frames;
        // The names read kind, animation, frame, with 0 for flapping and 1 for gliding:
        // bird_3_0_2.png is the third flapping frame of kind 3, and bird_3_1_0.png its first
        // gliding frame. The painter also receives the cycle's length, since it has to place frame
        // f within the whole movement.
        for (int f = 0; f < fly; ++f)
            frames.emplace_back(fmt("bird_%d_0_%d.png", kind, f), [kind, f, fly](cairo_t* cr, double fw, double fh) {
                BirdPainter::bird(cr, fw, fh, kind, BirdPainter::Flap, f, fly);
            });
        for (int f = 0; f < kBirdGlideFrames; ++f)
            frames.emplace_back(fmt("bird_%d_1_%d.png", kind, f), [kind, f](cairo_t* cr, double fw, double fh) {
                BirdPainter::bird(cr, fw, fh, kind, BirdPainter::Glide, f, kBirdGlideFrames);
            });
        b.sprites(w, h, std::move(frames));
    }
    return b.sheet;
}

SheetEntry weaponSheet(int kind) {
    SheetBuilder b(fmt("comm_res/weapon_%d", kind));
    for (int level = 0; level < kWeaponLevels; ++level) {
        int w, h;
        // The barrel turns freely above the bar, so it and its firing frames float too.
        WeaponPainter::cannonSize(kind, level, w, h);
        std::vector<std::pair<std::string, DrawFn>> barrel;
        for (int f = 0; f < kWeaponFiringFrames; ++f)
            barrel.emplace_back(fmt("weapon_%d_%d_%d.png", kind, level, f),
                                [kind, level, f](cairo_t* cr, double fw, double fh) {
                                    WeaponPainter::cannon(cr, fw, fh, kind, level, f);
                                });
        // The firing frames go in as one group, because a barrel fitted frame by frame could
        // change size while it shoots. The size is passed by value, so w and h are free to be
        // overwritten for the bullet and again for the net.
        b.sprites(w, h, std::move(barrel));
        WeaponPainter::bulletSize(kind, level, w, h);
        b.sprite(fmt("bullet_%d_%d.png", kind, level), w, h,
                 [kind, level](cairo_t* cr, double fw, double fh) { WeaponPainter::bullet(cr, fw, fh, kind, level); });
        WeaponPainter::netSize(kind, level, w, h);
        b.sprite(fmt("net_%d_%d.png", kind, level), w, h,
                 [kind, level](cairo_t* cr, double fw, double fh) { WeaponPainter::net(cr, fw, fh, kind, level); });
    }
    return b.sheet;
}

// Holds the pictures of weapon kind 4, which the constructor's loop over weaponSheet() leaves out,
// together with the effects of its shot.
SheetEntry superWeaponSheet() {
    SheetBuilder b("comm_res/super_weapon");
    // The lightning cannon has one look; the prop's free shot runs it at level 1.
    for (int level = 0; level < 2; ++level) {
        int w, h;
        // The size is asked for each level, but the drawing is the level 0 barrel in frame 0 both
        // times. The closure therefore captures nothing, and the fit brings the same look into
        // whichever size the level has.
        WeaponPainter::cannonSize(4, level, w, h);
        b.sprite(fmt("weapon_4_%d_0.png", level), w, h,
                 [](cairo_t* cr, double fw, double fh) { WeaponPainter::cannon(cr, fw, fh, 4, 0, 0); });
    }
    b.sprites(44, 64, 4, "lightning_%d.png",
              [](cairo_t* cr, double w, double h, int f) { WeaponPainter::spark(cr, w, h, f); });
    // The number of frames appears twice, once for the loop in sprites() and once for the painter,
    // which needs it to know how far along frame f is. Both have to change together; the same
    // holds for the release, the beam and the other animations written this way.
    b.sprites(110, 110, 12, "collect_power_%d.png",
              [](cairo_t* cr, double w, double h, int f) { WeaponPainter::charge(cr, w, h, f, 12); });
    b.sprites(130, 130, 4, "weapon_fire_%d.png",
              [](cairo_t* cr, double w, double h, int f) { WeaponPainter::chargeRelease(cr, w, h, f, 4); });
    b.sprites(220, 960, 5, "light_%d.png",
              [](cairo_t* cr, double w, double h, int f) { WeaponPainter::beam(cr, w, h, f, 5); });
    return b.sheet;
}

// Gathers the pictures of the bars at the top and bottom of the game screen. Painters that already
// take just a context and a size are passed by name; a lambda stands in where a state, an icon or
// a colour has to be filled in.
SheetEntry gameUiSheet() {
    SheetBuilder b("comm_res/game_ui");
    // Top bar.
    b.add("level_bar_bg.png", 426, 94, HudPainter::levelPanel);
    b.add("level_bar.png", 218, 22, HudPainter::levelFill);
    b.add("clock.png", 84, 84, HudPainter::clock);
    b.button("btn_camera", 80, 80, [](cairo_t* cr, double w, double h, bool p) {
        HudPainter::roundButton(cr, w, h, p, Icon::Camera, Rgba::hex(0x36a9e8));
    });
    b.button("btn_prop", 80, 80, [](cairo_t* cr, double w, double h, bool p) {
        HudPainter::roundButton(cr, w, h, p, Icon::PropBag, Rgba::hex(0xff9a1e));
    });
    // The props have a normal and a disabled picture but no pressed one, so button() does not
    // apply. The loop number goes into the name and to the painter alike, which keeps
    // btn_prop_2_nor.png and btn_prop_2_dis.png on the same prop.
    for (int i = 0; i < 5; ++i) {
        b.add(fmt("btn_prop_%d_nor.png", i), 72, 72,
              [i](cairo_t* cr, double w, double h) { HudPainter::propButton(cr, w, h, i, false); });
        b.add(fmt("btn_prop_%d_dis.png", i), 72, 72,
              [i](cairo_t* cr, double w, double h) { HudPainter::propButton(cr, w, h, i, true); });
    }
    b.add("btn_prop_bg.png", 72, 72, HudPainter::propShade);
    b.sprite("skill_effect_range.png", 360, 360, HudPainter::rangeCircle);
    // Bottom bar.
    b.button("btn_gold", 104, 72, [](cairo_t* cr, double w, double h, bool p) { HudPainter::shopButton(cr, w, h, p); });
    b.button("btn_pause", 76, 70, [](cairo_t* cr, double w, double h, bool p) {
        HudPainter::roundButton(cr, w, h, p, Icon::Pause, Rgba::hex(0x4cb8f0));
    });
    b.button("btn_plus", 62, 50,
             [](cairo_t* cr, double w, double h, bool p) { HudPainter::betButton(cr, w, h, p, true); });
    b.button("btn_reduce", 62, 50,
             [](cairo_t* cr, double w, double h, bool p) { HudPainter::betButton(cr, w, h, p, false); });
    b.add("gold_num_bg.png", 40, 50, HudPainter::digitSlot);
    // The widths of the trough and its fill come from HudPainter's own constants, so the picture
    // size cannot drift away from the numbers the painter offers.
    b.add("power_bar_bg.png", HudPainter::kPowerTroughWidth, 40, HudPainter::powerTrough);
    b.add("power_bg.png", HudPainter::kPowerFillWidth, 22, HudPainter::powerFill);
    b.button("btn_weapon_exchange", 112, 112,
             [](cairo_t* cr, double w, double h, bool p) { HudPainter::weaponSlot(cr, w, h, p); });
    for (int k = 0; k < kWeaponKinds; ++k)
        b.add(fmt("weapon_icon_%d.png", k), 80, 80,
              [k](cairo_t* cr, double w, double h) { WeaponPainter::icon(cr, w, h, k); });
    b.add("weapon_not_own.png", 80, 80, HudPainter::notOwned);
    // Task layer's egg button and the rewards that fly over the field.
    b.add("btn_egg_nor.png", 90, 90, [](cairo_t* cr, double w, double h) { HudPainter::eggButton(cr, w, h, 0); });
    b.add("btn_egg_dow.png", 90, 90, [](cairo_t* cr, double w, double h) { HudPainter::eggButton(cr, w, h, 1); });
    b.add("btn_egg_dis.png", 90, 90, [](cairo_t* cr, double w, double h) { HudPainter::eggButton(cr, w, h, 2); });
    b.sprites(44, 44, 5, "gold_%d.png",
              [](cairo_t* cr, double w, double h, int f) { EffectPainter::coin(cr, w, h, f, 5); });
    b.sprite("num_x.png", 36, 36, EffectPainter::timesSign);
    return b.sheet;
}

// The task pictures are added as drawn; the egg alone goes through sprite() and is kept clear of
// its edge.
SheetEntry gameUi2Sheet() {
    SheetBuilder b("comm_res/game_ui2");
    b.add("task_bg.png", 299, 97, HudPainter::taskCard);
    b.add("task_btn.png", 100, 100, HudPainter::taskButton);
    b.add("task_tip.png", 100, 100, HudPainter::taskMarker);
    b.add("task_drop.png", 91, 58, HudPainter::taskTag);
    b.add("task_hint.png", 137, 72, HudPainter::taskBubble);
    b.add("task_hunt.png", 90, 70, HudPainter::taskHuntIcon);
    b.add("task_game.png", 90, 70, HudPainter::taskPlayIcon);
    b.sprite("egg_0.png", 40, 50, EffectPainter::flyingEgg);
    return b.sheet;
}

// The message box picture and the birds are separate frames, and so is the title, which label()
// turns into a Chinese and an English picture.
SheetEntry promptSheet() {
    SheetBuilder b("comm_res/prompt_scene");
    b.add("prompt_bg.png", 560, 250, PanelPainter::promptBox);
    b.add("prompt_bird0.png", 96, 84, [](cairo_t* cr, double w, double h) { BirdPainter::perched(cr, w, h, 0); });
    b.add("prompt_bird1.png", 96, 84, [](cairo_t* cr, double w, double h) { BirdPainter::perched(cr, w, h, 1); });
    b.label("titile_levelup.png", 320, 84, "升级啦!", "LEVEL UP!", LabelStyle::Banner);
    b.button("btn_close", 64, 64,
             [](cairo_t* cr, double w, double h, bool p) { PanelPainter::closeButton(cr, w, h, p); });
    return b.sheet;
}

// The row background comes in two versions from one painter, true for the "_act" name and false
// for "_dis".
SheetEntry achieveSheet() {
    SheetBuilder b("comm_res/achieve_scene");
    b.add("achieve_bg.png", 540, 520, PanelPainter::achievePanel);
    b.add("achieve_item_bg_act.png", 420, 102,
          [](cairo_t* cr, double w, double h) { PanelPainter::achieveRow(cr, w, h, true); });
    b.add("achieve_item_bg_dis.png", 420, 102,
          [](cairo_t* cr, double w, double h) { PanelPainter::achieveRow(cr, w, h, false); });
    b.label("str_titleachieve.png", 300, 76, "成就", "Achievements", LabelStyle::Banner);
    return b.sheet;
}

SheetEntry freeGoldSheet() {
    SheetBuilder b("comm_res/freegold");
    b.button("free_gold", 136, 136,
             [](cairo_t* cr, double w, double h, bool p) { PanelPainter::giftButton(cr, w, h, p); });
    b.button("btn_ad", 136, 136,
             [](cairo_t* cr, double w, double h, bool p) { PanelPainter::videoButton(cr, w, h, p); });
    b.label("str_ad.png", 140, 40, "免费金币", "Free Gold", LabelStyle::Small);
    b.label("str_rate_award.png", 140, 40, "好评有奖", "Rate & Win", LabelStyle::Small);
    return b.sheet;
}

SheetEntry menuSheet() {
    SheetBuilder b("comm_res/menu");
    // Only the Chinese title is in this sheet. The English one is a stand-alone picture added in
    // the constructor with the same 626 x 576, so a change of size has to be made in both places.
    b.add("title.png", 626, 576, [](cairo_t* cr, double w, double h) { ScenePainter::title(cr, w, h, Lang::Zh); });
    // The title's moving parts float over the title picture.
    b.sprites(120, 110, 4, "wing_%d.png",
              [](cairo_t* cr, double w, double h, int f) { ScenePainter::titleWing(cr, w, h, f, 4); });
    b.sprites(96, 52, 3, "eye_%d.png",
              [](cairo_t* cr, double w, double h, int f) { ScenePainter::titleEyes(cr, w, h, f); });
    // Each of the two gets its own sprite() call and so its own scale, unlike the wing and eye
    // frames above, which are steps of one movement.
    for (int i = 0; i < 2; ++i)
        b.sprite(fmt("title_gold_%d.png", i), 96, 110,
                 [i](cairo_t* cr, double w, double h) { ScenePainter::titleGold(cr, w, h, i); });
    b.sprite("flash.png", 64, 64, EffectPainter::flash);
    b.add("menu_bottom_bar.png", 1024, 100, ScenePainter::menuBottomBar);
    // The start button varies in language and in pressed state. Here local() covers the language
    // and the two calls cover the state, which makes four pictures: btn_start_nor.png,
    // btn_start_nor_en.png, btn_start_dow.png and btn_start_dow_en.png.
    b.local("btn_start_nor.png", 300, 110,
            [](cairo_t* cr, double w, double h, Lang l) { PanelPainter::startButton(cr, w, h, false, l); });
    b.local("btn_start_dow.png", 300, 110,
            [](cairo_t* cr, double w, double h, Lang l) { PanelPainter::startButton(cr, w, h, true, l); });
    b.button("btn_store", 124, 124, [](cairo_t* cr, double w, double h, bool p) {
        PanelPainter::menuRoundButton(cr, w, h, p, Icon::Cart, Rgba::hex(0xffb21e));
    });
    // The bottom row stands 50 units up: 96 keeps the buttons and the names under them on screen.
    b.button("btn_help", 96, 96, [](cairo_t* cr, double w, double h, bool p) {
        PanelPainter::menuRoundButton(cr, w, h, p, Icon::Help, Rgba::hex(0x3dbbf2));
    });
    b.button("btn_achieve", 96, 96, [](cairo_t* cr, double w, double h, bool p) {
        PanelPainter::menuRoundButton(cr, w, h, p, Icon::Trophy, Rgba::hex(0xb45ee8));
    });
    b.button("btn_setting", 96, 96, [](cairo_t* cr, double w, double h, bool p) {
        PanelPainter::menuRoundButton(cr, w, h, p, Icon::Gear, Rgba::hex(0x5fcf48));
    });
    b.button("btn_moregame", 96, 96, [](cairo_t* cr, double w, double h, bool p) {
        PanelPainter::menuRoundButton(cr, w, h, p, Icon::Grid, Rgba::hex(0xff6f5e));
    });
    b.label("menu_str_help.png", 120, 38, "帮助", "Help", LabelStyle::Small);
    b.label("menu_str_achievement.png", 120, 38, "成就", "Awards", LabelStyle::Small);
    b.label("menu_str_settings.png", 120, 38, "设置", "Settings", LabelStyle::Small);
    b.label("menu_str_more.png", 120, 38, "更多游戏", "More", LabelStyle::Small);
    return b.sheet;
}

SheetEntry roomSelectSheet() {
    SheetBuilder b("comm_res/room_select_scene");
    b.add("roomselect_top_bg.png", 1136, 96, ScenePainter::roomTopBar);
    b.label("str_titleroomselect.png", 360, 80, "选择场景", "Choose a Map", LabelStyle::Banner);
    b.add("arrow_left.png", 84, 104, [](cairo_t* cr, double w, double h) { PanelPainter::arrow(cr, w, h, true); });
    b.add("arrow_right.png", 84, 104, [](cairo_t* cr, double w, double h) { PanelPainter::arrow(cr, w, h, false); });
    b.add("btn_closeroomselect.png", 96, 96,
          [](cairo_t* cr, double w, double h) { PanelPainter::backButton(cr, w, h); });
    b.add("map_bg.png", 620, 460, ScenePainter::mapFrame);
    b.add("dot_positive.png", 26, 26, [](cairo_t* cr, double w, double h) { PanelPainter::pageDot(cr, w, h, true); });
    b.add("dot_negitive.png", 26, 26, [](cairo_t* cr, double w, double h) { PanelPainter::pageDot(cr, w, h, false); });
    // The bound is inclusive, so there is one card more than there are maps: with three maps the
    // cards run from map_0.png to map_3.png. The extra card gets no map_name picture from the loop
    // further down.
    for (int i = 0; i <= kMaps; ++i)
        b.add(fmt("map_%d.png", i), 580, 420,
              [i](cairo_t* cr, double w, double h) { ScenePainter::mapCard(cr, w, h, i); });
    b.add("content_bg.png", 500, 96, PanelPainter::contentPlate);
    // Both lists are indexed by map number up to kMaps - 1, so they need at least kMaps entries,
    // in the same order as each other. A new map needs a name added to each.
    const char* zhNames[] = {"晴空草原", "夕阳湖畔", "月夜群山"};
    const char* enNames[] = {"Sunny Meadow", "Sunset Lake", "Moonlit Peaks"};
    for (int i = 0; i < kMaps; ++i)
        b.label(fmt("map_name_%d.png", i), 340, 70, zhNames[i], enNames[i], LabelStyle::Banner);
    // The levels 10 and 30 are part of the lettering in both languages. They do not follow any
    // constant, so a changed opening level has to be typed in here as well.
    b.label("map_level_1.png", 300, 56, "10级开启", "Opens at Lv 10", LabelStyle::Warning);
    b.label("map_level_2.png", 300, 56, "30级开启", "Opens at Lv 30", LabelStyle::Warning);
    b.add("lock_bg.png", 190, 190, PanelPainter::lockShade);
    b.add("lock.png", 96, 116, PanelPainter::padlock);
    b.label("tip0.png", 420, 80, "更多场景", "More maps", LabelStyle::Banner);
    b.label("tip1.png", 420, 64, "敬请期待!", "Coming soon!", LabelStyle::Small);
    return b.sheet;
}

// Draws the shop's backgrounds, cards and buttons without words; the writing comes as separate
// label pictures, so only those need an English twin.
SheetEntry storeSheet() {
    SheetBuilder b("comm_res/store");
    b.add("store_bg.png", 800, 570, PanelPainter::storePanel);
    b.add("storeTitle_bg.png", 380, 86, PanelPainter::ribbon);
    b.label("label_store.png", 240, 70, "商店", "SHOP", LabelStyle::Banner);
    b.add("btn_item_nor.png", 170, 60, [](cairo_t* cr, double w, double h) { PanelPainter::tab(cr, w, h, true); });
    b.add("btn_item_dow.png", 170, 60, [](cairo_t* cr, double w, double h) { PanelPainter::tab(cr, w, h, false); });
    b.label("bstr_weapon.png", 140, 44, "武器", "Weapons", LabelStyle::Button);
    b.label("bstr_prop.png", 140, 44, "道具", "Props", LabelStyle::Button);
    b.add("item_bg.png", 190, 262, [](cairo_t* cr, double w, double h) { PanelPainter::itemCard(cr, w, h, false); });
    b.add("item_bg_dow.png", 190, 262, [](cairo_t* cr, double w, double h) { PanelPainter::itemCard(cr, w, h, true); });
    for (int k = 0; k < kWeaponKinds; ++k)
        b.add(fmt("weapon_%d.png", k), 140, 140,
              [k](cairo_t* cr, double w, double h) { WeaponPainter::showcase(cr, w, h, k); });
    // The place in this list is the number handed to propPicture(), so it ties each file name to
    // its drawing. Reordering the names would put other pictures under them.
    const char* props[] = {"prop_bianshen.png", "prop_bingdong.png", "prop_huoyan.png", "prop_jiabei.png",
                           "prop_wang.png"};
    for (int i = 0; i < 5; ++i)
        b.add(props[i], 124, 124, [i](cairo_t* cr, double w, double h) { HudPainter::propPicture(cr, w, h, i); });
    // The same drawing as gold_0.png in the game sheet, frame 0 of 5, but at 36 x 36 and with its
    // own fit.
    b.sprite("sign_gold.png", 36, 36, [](cairo_t* cr, double w, double h) { EffectPainter::coin(cr, w, h, 0, 5); });
    b.add("item_info_bg.png", 620, 360, PanelPainter::detailPanel);
    b.add("banner_item.png", 400, 70, PanelPainter::ribbon);
    // The slab's third number is its state: 0 for normal, 1 for pressed and 2 for the item already
    // bought. The colour is the same in each call, so any difference between the three comes from
    // the painter.
    b.add("btn_purchase_nor.png", 210, 70,
          [](cairo_t* cr, double w, double h) { PanelPainter::slab(cr, w, h, 0, Rgba::hex(0x52c234)); });
    b.add("btn_purchase_dow.png", 210, 70,
          [](cairo_t* cr, double w, double h) { PanelPainter::slab(cr, w, h, 1, Rgba::hex(0x52c234)); });
    b.add("sp_purchase_done.png", 210, 70,
          [](cairo_t* cr, double w, double h) { PanelPainter::slab(cr, w, h, 2, Rgba::hex(0x52c234)); });
    b.label("bstr_purchase.png", 150, 46, "购买", "Buy", LabelStyle::Button);
    b.label("str_purchase_done.png", 150, 46, "已拥有", "Owned", LabelStyle::Button);
    return b.sheet;
}

// The sheet of the pause panel, with the sound switches and the button back to the menu.
SheetEntry pauseSheet() {
    SheetBuilder b("comm_res/pause_scene");
    b.add("pause_panel.png", 480, 340, PanelPainter::settingsPanel);
    b.labelPair("str_music.png", "str_sound.png", 130, 46, "音乐", "Music", "音效", "Sound", LabelStyle::Dark);
    b.add("switch_bg.png", 156, 58, PanelPainter::switchTrack);
    // The knob is drawn through local() because its painter takes the language too, so each of the
    // two positions comes out twice, as in switch_on.png and switch_on_en.png.
    b.local("switch_on.png", 78, 50,
            [](cairo_t* cr, double w, double h, Lang l) { PanelPainter::switchKnob(cr, w, h, true, l); });
    b.local("switch_off.png", 78, 50,
            [](cairo_t* cr, double w, double h, Lang l) { PanelPainter::switchKnob(cr, w, h, false, l); });
    b.add("pause_btn_nor.png", 220, 72,
          [](cairo_t* cr, double w, double h) { PanelPainter::slab(cr, w, h, 0, Rgba::hex(0xff9a1e)); });
    b.add("pause_btn_dow.png", 220, 72,
          [](cairo_t* cr, double w, double h) { PanelPainter::slab(cr, w, h, 1, Rgba::hex(0xff9a1e)); });
    b.label("bstr_menu.png", 160, 46, "主菜单", "Menu", LabelStyle::Button);
    return b.sheet;
}

// The button background is kept apart from its writing: one pair of slabs serves both languages,
// and only the label is drawn twice.
SheetEntry shareSheet() {
    SheetBuilder b("comm_res/share_scene");
    b.add("panel_share.png", 540, 340, PanelPainter::ratePanel);
    b.add("btn_bg_nor.png", 220, 72,
          [](cairo_t* cr, double w, double h) { PanelPainter::slab(cr, w, h, 0, Rgba::hex(0x52c234)); });
    b.add("btn_bg_dow.png", 220, 72,
          [](cairo_t* cr, double w, double h) { PanelPainter::slab(cr, w, h, 1, Rgba::hex(0x52c234)); });
    b.label("btn_str_rate.png", 170, 46, "去评价", "Rate Now", LabelStyle::Button);
    return b.sheet;
}

// The photo frame is added as drawn, while the save button gets its normal and pressed pictures
// from button().
SheetEntry printSheet() {
    SheetBuilder b("comm_res/print_scene");
    b.add("prtScreen_bg.png", 720, 470, PanelPainter::photoFrame);
    b.button("btn_savetonative", 200, 70,
             [](cairo_t* cr, double w, double h, bool p) { PanelPainter::saveButton(cr, w, h, p); });
    return b.sheet;
}

SheetEntry helpSheet() {
    SheetBuilder b("comm_res/help_scene");
    // The circle and the hand are separate sprites, each fitted on its own, so changing the
    // drawing of one leaves the scale of the other alone.
    b.sprite("circle.png", 90, 90, PanelPainter::hintCircle);
    b.sprite("hand.png", 84, 104, PanelPainter::hand);
    // The tutorial shows the guide as a plain frame in every language, so it carries no words.
    b.add("help_birds.png", 900, 520, ScenePainter::birdGuide);
    b.add("teach_btn_bg_nor.png", 150, 64,
          [](cairo_t* cr, double w, double h) { PanelPainter::slab(cr, w, h, 0, Rgba::hex(0xff6f5e)); });
    b.add("teach_btn_bg_dow.png", 150, 64,
          [](cairo_t* cr, double w, double h) { PanelPainter::slab(cr, w, h, 1, Rgba::hex(0xff6f5e)); });
    b.label("btn_str_exit.png", 110, 44, "退出", "Exit", LabelStyle::Button);
    b.add("tip_bg_0.png", 339, 244, PanelPainter::tipBubble);
    b.add("tip_bg_1.png", 270, 260, PanelPainter::tipPointer);
    return b.sheet;
}

// The ten opening frames share one scale, so the egg keeps its size from frame to frame; the gold
// and the hammer are fitted separately.
SheetEntry eggSheet() {
    SheetBuilder b("comm_res/egg_new");
    b.sprites(130, 160, 10, "egg_new_%d.png",
              [](cairo_t* cr, double w, double h, int f) { EffectPainter::eggOpening(cr, w, h, f, 10); });
    b.sprite("egg_gold.png", 120, 84, EffectPainter::goldPile);
    b.sprite("hammer.png", 96, 150, EffectPainter::hammer);
    return b.sheet;
}

// Makes the sheet of an ice or fire burst. The path names the sheet and the stem its frames, so
// "ice_effect" with 9 frames gives ice_effect_0.png to ice_effect_8.png. The frame count drives
// the loop and also reaches the painter, so here it is given only once.
SheetEntry effectSheet(const char* path, const char* stem, int frames, bool ice) {
    SheetBuilder b(path);
    std::vector<std::pair<std::string, DrawFn>> burst;
    for (int f = 0; f < frames; ++f)
        burst.emplace_back(std::string(stem) + "_" + std::to_string(f) + ".png",
                           [f, frames, ice](cairo_t* cr, double w, double h) {
                               if (ice)
                                   EffectPainter::iceBurst(cr, w, h, f, frames);
                               else
                                   EffectPainter::fireBurst(cr, w, h, f, frames);
                           });
    // Fitted as one group, so a frame with a small burst stays small beside the fullest one
    // instead of being scaled to the same extent.
    b.sprites(360, 360, std::move(burst));
    return b.sheet;
}

}  // namespace

// The catalogue is built on the first call and shared from then on. C++ guarantees that a local
// static is initialized once even if several threads arrive together, and the const reference
// keeps callers from changing the list.
const Catalogue& Catalogue::instance() {
    static const Catalogue catalogue;
    return catalogue;
}

// Fills the sheets first and the stand-alone pictures after them. Each sheet function returns a
// finished entry, so none of them relies on another having run before.
Catalogue::Catalogue() {
    // The splash sheets stay loaded for the whole run: whatever every screen shares lives there.
    sheets.push_back(promptSheet());
    sheets.push_back(achieveSheet());
    sheets.push_back(freeGoldSheet());
    sheets.push_back(menuSheet());
    sheets.push_back(roomSelectSheet());
    // Kinds 0-4 are the tutorial's; every map loads birds_0, birds_1 and birds_4; map 1 adds
    // birds_2 (its own kinds 12-15), map 2 birds_3 (kinds 16-18).
    sheets.push_back(birdSheet("comm_res/birds_0", {0, 1, 2, 3, 4}));
    // The five bird sheets name the kinds 0 to 19 once each. A kind moved to another sheet is
    // loaded with that sheet's maps instead, and one listed twice would be drawn twice under the
    // same frame names.
    sheets.push_back(birdSheet("comm_res/birds_1", {5, 6, 7, 8, 9, 10}));
    sheets.push_back(birdSheet("comm_res/birds_4", {11, 19}));
    sheets.push_back(birdSheet("comm_res/birds_2", {12, 13, 14, 15}));
    sheets.push_back(birdSheet("comm_res/birds_3", {16, 17, 18}));
    // Only kinds 0 to 3 have the regular set of barrels, bullets and nets; kind 4 is in the super
    // weapon sheet.
    for (int k = 0; k < 4; ++k) sheets.push_back(weaponSheet(k));
    sheets.push_back(superWeaponSheet());
    sheets.push_back(gameUiSheet());
    sheets.push_back(gameUi2Sheet());
    sheets.push_back(eggSheet());
    sheets.push_back(effectSheet("comm_res/ice_effect", "ice_effect", 9, true));
    sheets.push_back(effectSheet("comm_res/fire_effect", "fire_effect", 8, false));
    sheets.push_back(storeSheet());
    sheets.push_back(pauseSheet());
    sheets.push_back(shareSheet());
    sheets.push_back(printSheet());
    sheets.push_back(helpSheet());

    pictures.push_back({"comm_res/title_en.png", 626, 576,
                        [](cairo_t* cr, double w, double h) { ScenePainter::title(cr, w, h, Lang::En); }});
    // Atlas character maps: ten digit cells from '0', cell sizes as the labels pass them.
    pictures.push_back({"comm_res/float_nums.png", 480, 48,
                        [](cairo_t* cr, double w, double h) { EffectPainter::digits(cr, w, h, DigitStyle::Float); }});
    // The width is ten times the cell: 240 x 32 gives cells of 24 x 32, just as the floating
    // digits above are 48 x 48 and the gold digits below 36 x 46. A new width has to stay
    // divisible by ten and agree with the cell size the label uses.
    pictures.push_back({"comm_res/time_num.png", 240, 32,
                        [](cairo_t* cr, double w, double h) { EffectPainter::digits(cr, w, h, DigitStyle::Timer); }});
    pictures.push_back({"comm_res/game_gold_num.png", 360, 46,
                        [](cairo_t* cr, double w, double h) { EffectPainter::digits(cr, w, h, DigitStyle::Gold); }});
    // Particle textures.
    auto particle = [this](const char* path, DrawFn draw) {
        // A particle is fitted as a group of one, and [0] takes that single closure out. The
        // closure shares ownership of its fit, so it stays valid after the temporary vector is
        // gone.
        pictures.push_back({path, 32, 32, fitted(32, 32, {std::move(draw)})[0], Edge::Clear});
    };
    particle("comm_res/star3.png", EffectPainter::starParticle);
    particle("comm_res/stars.png", EffectPainter::sparkleParticle);
    particle("comm_res/fire.png", EffectPainter::softParticle);
    particle("comm_res/leaf.png", EffectPainter::leafParticle);
    // Full-screen pictures.
    pictures.push_back({"imgs/menu_bg.png", 1136, 640, ScenePainter::menuBackground});
    // One background per map, numbered like the maps. The number is captured by value because the
    // loop is long over when the picture is drawn.
    for (int m = 0; m < kMaps; ++m)
        pictures.push_back({fmt("imgs/game_bg_%d.png", m), 1136, 640,
                            [m](cairo_t* cr, double w, double h) { ScenePainter::fieldBackground(cr, w, h, m); }});
    pictures.push_back({"imgs/game_bottom_bar.png", 1136, 84, ScenePainter::fieldBottomBar});
}
