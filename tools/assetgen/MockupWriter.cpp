/*
 * Composes eight 1136 x 640 preview PNGs from pictures that are already drawn: three hunts, the
 * menu in two languages, a room selection, a shop and a set of panels. A Stage finds the drawn
 * canvases by name, and the screen functions place them on its canvas through put and digits.
 * Paint order is call order, so a later put covers an earlier one. Coordinates have y up and are
 * turned into cairo's y-down space at drawing time.
 */
#include "tools/assetgen/MockupWriter.h"

#include "tools/assetgen/HudPainter.h"

#include <cmath>
#include <map>

namespace {

constexpr double W = 1136, H = 640;

// One canvas plus a name lookup. The map holds bare pointers into the caller's frames and
// pictures, so both must outlive the Stage.
class Stage {
public:
    Stage(const Catalogue& catalogue, const std::vector<std::vector<std::unique_ptr<Canvas>>>& frames,
          const std::vector<std::unique_ptr<Canvas>>& pictures)
        : canvas(static_cast<int>(W), static_cast<int>(H)) {
        // frames runs in step with the catalogue: frames[s][f] must hold the canvas for sheet s,
        // frame f, and pictures[p] the one for picture p. A name that occurs twice keeps the
        // canvas stored last.
        for (size_t s = 0; s < catalogue.sheets.size(); ++s)
            for (size_t f = 0; f < catalogue.sheets[s].frames.size(); ++f)
                byName[catalogue.sheets[s].frames[f].name] = frames[s][f].get();
        for (size_t p = 0; p < catalogue.pictures.size(); ++p) byName[catalogue.pictures[p].path] = pictures[p].get();
    }

    // Places a picture as the game does: position in design units with y up, anchor, uniform
    // scale, clockwise rotation in degrees.
    void put(const std::string& name, double x, double y, double scale = 1, double ax = 0.5, double ay = 0.5,
             double rotation = 0, double sx = 1) {
        auto it = byName.find(name);
        // An unknown name draws nothing and reports nothing, so a misspelt or absent picture shows
        // only as a gap in the preview.
        if (it == byName.end()) return;
        const Canvas& c = *it->second;
        cairo_t* cr = canvas.cr();
        cairo_save(cr);
        // These transforms reach the picture in reverse order: anchor shift first, then scale,
        // then turn, then the move to (x, H - y). The anchor thus stays the fixed point of scaling
        // and rotation.
        cairo_translate(cr, x, H - y);
        cairo_rotate(cr, rotation * M_PI / 180);
        cairo_scale(cr, scale * sx, scale);
        // ay counts from the bottom edge while cairo counts from the top, hence 1 - ay. A 100-high
        // picture with ay 0 shifts up by 100 and stands on y; with ay 1 it hangs down from y.
        cairo_translate(cr, -ax * c.width(), -(1 - ay) * c.height());
        cairo_set_source_surface(cr, c.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // A digit string from an atlas of ten cells.
    void digits(const std::string& atlas, const std::string& text, double x, double y, double scale = 1) {
        auto it = byName.find(atlas);
        if (it == byName.end()) return;
        const Canvas& c = *it->second;
        double cw = c.width() / 10.0, chh = c.height();
        cairo_t* cr = canvas.cr();
        // Centres the row on x: two digits in 20-wide cells at scale 1 start at x - 20, and the
        // second starts at x.
        double left = x - text.size() * cw * scale / 2;
        for (size_t i = 0; i < text.size(); ++i) {
            int d = text[i] - '0';
            cairo_save(cr);
            cairo_translate(cr, left + i * cw * scale, H - y - chh * scale / 2);
            cairo_scale(cr, scale, scale);
            // The clip shows one cell, and the atlas is slid left by d cells so that digit d falls
            // into it. Without the clip the neighbouring digits would be painted too. The text
            // must hold only the characters '0' to '9'.
            cairo_rectangle(cr, 0, 0, cw, chh);
            cairo_clip(cr);
            cairo_set_source_surface(cr, c.surface(), -d * cw, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    Canvas canvas;

private:
    std::map<std::string, const Canvas*> byName;
};

void hunt(Stage& s, int map) {
    s.put("imgs/game_bg_" + std::to_string(map) + ".png", W / 2, H / 2);
    // Birds at a spread of headings (rotation 90 - heading).
    struct B {
        int kind;
        double x, y, heading;
    };
    const B birds[] = {{0, 300, 420, 10},   {0, 350, 440, 10},  {0, 325, 390, 10},  {1, 820, 500, 190},
                       {3, 620, 330, 160},  {5, 180, 250, 30},  {7, 900, 260, 200}, {9, 520, 500, 350},
                       {11, 760, 420, 100}, {19, 420, 250, 20}, {6, 980, 420, 170}, {4, 680, 200, 60}};
    for (const B& b : birds) {
        std::string kind = std::to_string(b.kind);
        // A heading of 90 leaves the picture unturned; heading 10 gives a clockwise turn of 80
        // degrees.
        s.put("bird_" + kind + "_0_1.png", b.x, b.y, 1, 0.5, 0.5, 90 - b.heading);
    }
    s.put("net_0_2.png", 640, 345);
    s.put("bullet_0_2.png", 590, 200, 1, 0.5, 0.5, 10);
    s.put("gold_0.png", 650, 360);
    s.put("gold_2.png", 680, 372);
    s.put("num_x.png", 700, 330, 1, 1, 0.5);
    s.digits("comm_res/float_nums.png", "8", 724, 330);
    s.put("imgs/game_bottom_bar.png", W / 2, 0, 1, 0.5, 0);
    // Top bar.
    s.put("level_bar_bg.png", 0, 0.9375 * H, 1, 0, 0.5);
    // With ax 0 the left edge stays at 193 while sx cuts the width to 55 percent, which shows a
    // partly filled bar. The height works out as 553 + 48.41 = 601.41.
    s.put("level_bar.png", 193, 600 - 47 + 0.515 * 94, 1, 0, 0.5, 0, 0.55);
    s.put("clock.png", 726.0 / 1024 * W, 0.9375 * H);
    s.digits("comm_res/time_num.png", "45", 726.0 / 1024 * W, 0.9375 * H - 2);
    s.put("btn_camera_nor.png", 0.8203125 * W, 0.9375 * H);
    s.put("btn_prop_nor.png", 0.931640625 * W, 0.9375 * H);
    for (int i = 0; i < 5; ++i)
        s.put("btn_prop_" + std::to_string(i) + (i == 2 ? "_dis.png" : "_nor.png"), 0.931640625 * W,
              0.9375 * H - (i + 1) * 80);
    // Task layer.
    s.put("task_btn.png", 0.068359375 * W, 0.6510417 * H, 0.68);
    s.put("task_drop.png", 0.068359375 * W, 0.5989583 * H, 0.75, 0.5, 0.6);
    s.put("task_bg.png", 0.17578125 * W, 0.7877604 * H);
    s.put("task_hunt.png", 0.17578125 * W - 0.47 * 299, 0.7877604 * H, 1, 0, 0.5);
    s.put("btn_egg_nor.png", 0.068359375 * W, 0.390625 * H);
    s.put("free_gold_nor.png", 0.068359375 * W, 0.2604167 * H, 0.6);
    s.put("str_ad_en.png", 0.068359375 * W, 0.2604167 * H - 136 * 0.6 * 0.25, 0.6);
    // Bottom bar.
    s.put("btn_gold_nor.png", 0.0732421875 * W, 0.065104166 * H);
    s.put("btn_pause_nor.png", 0.9248046875 * W, 0.065104166 * H);
    s.put("btn_plus_nor.png", 0.6171875 * W, 0.0390625 * H);
    s.put("btn_reduce_nor.png", 0.3828125 * W, 0.0390625 * H);
    const char* gold = "0012345";
    // Digits run from the right: i = 0 takes the last character, '5', at x 368.3, and each further
    // cell lies 33.2 to the left, ending with the leading '0' at 169.1.
    for (int i = 0; i < 7; ++i) {
        double x = 0.3828125 * W - 0.05859375 * W - i * 0.83 * 40;
        s.put("gold_num_bg.png", x, 0.0390625 * H);
        s.digits("comm_res/game_gold_num.png", std::string(1, gold[6 - i]), x, 0.0390625 * H);
    }
    s.put("power_bar_bg.png", 0.76171875 * W, 0.0390625 * H);
    // The fill starts half of kPowerFillWidth left of the bar's centre and is anchored on the
    // left, so sx 0.6 shortens it from the right end.
    s.put("power_bg.png", 0.76171875 * W - HudPainter::kPowerFillWidth / 2.0, 0.0390625 * H, 1, 0, 0.5, 0, 0.6);
    s.put("weapon_0_2_0.png", 0.5 * W, 0.065 * H, 1, 0.5, 0.5, 20);
}

void menu(Stage& s, bool english) {
    s.put("imgs/menu_bg.png", W / 2, H / 2);
    double ts = H / 768;
    std::string title = english ? "comm_res/title_en.png" : "title.png";
    s.put(title, W / 2, 0.66 * H, ts);
    // Parts laid on the title, positions as fractions of the 626 x 576 title.
    auto onTitle = [&](const std::string& name, double fx, double fy) {
        // fy counts from the title's bottom. The English wing at 600 / 626 lands (600 - 313) *
        // 0.833 = 239.2 right of the centre, at x 807.2.
        s.put(name, W / 2 + (fx - 0.5) * 626 * ts, 0.66 * H + (fy - 0.5) * 576 * ts, ts);
    };
    onTitle("wing_0.png", english ? 600.0 / 626 : 0.47, english ? 325.0 / 576 : 0.656);
    onTitle("eye_0.png", english ? 285.0 / 626 : 0.453, english ? 344.0 / 576 : 0.55);
    onTitle("title_gold_0.png", 0.722, 0.578);
    onTitle("title_gold_1.png", 0.283, 0.649);
    // sx 1136 / 1024 stretches only the width, so a 1024-wide bar spans the canvas. ay 1 puts its
    // top edge at y 70.
    s.put("menu_bottom_bar.png", W / 2, 70, 1, 0.5, 1, 0, W / 1024);
    std::string start = english ? "btn_start_nor_en.png" : "btn_start_nor.png";
    s.put(start, W / 2, 0.3776 * H - 70);
    s.put("btn_store_nor.png", 82, 140 - 70);
    const char* row[] = {"help", "achieve", "setting"};
    const char* labels[] = {"menu_str_help", "menu_str_achievement", "menu_str_settings"};
    for (int k = 0; k < 3; ++k) {
        // The columns lie an eighth of the width apart, at x 710, 852 and 994. row and labels are
        // read with the same k, so their orders must agree.
        double x = W - 3 * W / 8 + k * W / 8;
        s.put(std::string("btn_") + row[k] + "_nor.png", x, 120 - 70);
        s.put(std::string(labels[k]) + (english ? "_en.png" : ".png"), x, 120 - 70 - 56, 0.8, 0.5, 0);
    }
    s.put("free_gold_nor.png", 0.12 * W, 0.3 * H);
    s.put(english ? "str_rate_award_en.png" : "str_rate_award.png", 0.12 * W, 0.3 * H - 34);
    s.put("btn_ad_nor.png", 0.88 * W, 0.3 * H);
    s.put(english ? "str_ad_en.png" : "str_ad.png", 0.88 * W, 0.3 * H - 34);
}

void roomSelect(Stage& s) {
    s.put("imgs/menu_bg.png", W / 2, H / 2);
    s.put("roomselect_top_bg.png", W / 2, H, 1, 0.5, 1);
    s.put("str_titleroomselect_en.png", W / 2, H, 1, 0.5, 1);
    s.put("arrow_left.png", 0.12 * W, 0.5 * H);
    s.put("arrow_right.png", 0.9 * W, 0.5 * H);
    s.put("btn_closeroomselect.png", 0.1 * W, 0.1 * H);
    // Card 1 (map 1, locked) in the middle.
    double cx = W / 2, cy = H / 2, cw = 580, ch = 420;
    s.put("map_2.png", cx, cy);
    s.put("content_bg.png", cx, cy - ch / 2 + 0.16 * ch);
    s.put("map_name_1_en.png", cx, cy - ch / 2 + 0.82 * ch);
    s.put("map_level_1_en.png", cx, cy - ch / 2 + 0.7 * ch, 0.7);
    s.put("lock_bg.png", cx, cy - ch / 2 + 0.45 * ch);
    s.put("lock.png", cx, cy - ch / 2 + 0.45 * ch);
    (void)cw;
    s.put("map_bg.png", W / 2, H / 2);
    // The dots stand at x 355, 497, 639 and 781. Names are exact lookup keys, so dot_negitive must
    // be spelt as the catalogue has it or put skips it.
    for (int k = 0; k < 4; ++k)
        s.put(k == 1 ? "dot_positive.png" : "dot_negitive.png", W / 4 + (k + 0.5) * W / 8, 0.1 * H);
}

void shop(Stage& s) {
    s.put("imgs/game_bg_1.png", W / 2, H / 2);
    cairo_t* cr = s.canvas.cr();
    // Dims what is drawn so far with 35 percent black. It must come after the background and
    // before the panel pieces, which keep their full brightness.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_paint(cr);
    double bx = W / 2, by = H / 2, bw = 800, bh = 570;
    auto on = [&](const std::string& name, double fx, double fy, double scale = 1) {
        // Fractions run from the panel's lower left corner at (168, 35): fx 0.37 and fy 0.78 give
        // (464, 479.6).
        s.put(name, bx - bw / 2 + fx * bw, by - bh / 2 + fy * bh, scale);
    };
    on("store_bg.png", 0.5, 0.5);
    on("storeTitle_bg.png", 0.5, 1.0);
    on("label_store_en.png", 0.5, 0.98);
    on("btn_close_nor.png", 0.95, 0.97);
    on("btn_item_nor.png", 0.5 - 0.13, 0.78);
    on("bstr_weapon_en.png", 0.5 - 0.13, 0.78);
    on("btn_item_dow.png", 0.5 + 0.13, 0.78);
    on("bstr_prop_en.png", 0.5 + 0.13, 0.78);
    double lx = bx - bw / 2 + 0.112 * bw, ly = by - bh / 2 + 0.12 * bh, lh = 0.53 * bh;
    for (int i = 0; i < 3; ++i) {
        // Cards are counted as 190 wide with a gap of 19, hence the step of 209 and the first
        // centre at 19 + 95. The centres come to x 371.6, 580.6 and 789.6.
        double x = lx + 19 + 95 + i * 209, y = ly + lh / 2;
        s.put(i == 1 ? "item_bg_dow.png" : "item_bg.png", x, y);
        s.put("weapon_" + std::to_string(i + 1) + ".png", x, y + 0.02 * 262);
        s.put("sign_gold.png", x - 0.2 * 190, y - 0.3 * 262);
    }
    // Detail panel over the shop.
    s.put("item_info_bg.png", W / 2, 0.3 * H + 60);
    double dx = W / 2 - 310, dy = 0.3 * H + 60 - 180;
    s.put("banner_item.png", dx + 0.5 * 620, dy + 0.75 * 360);
    s.put("prop_bingdong.png", dx + 0.28 * 620, dy + 0.47 * 360);
    s.put("sign_gold.png", dx + 0.45 * 620, dy + 0.41 * 360, 1, 0, 1);
    s.put("btn_close_nor.png", dx + 0.97 * 620, dy + 0.95 * 360);
    s.put("btn_purchase_nor.png", dx + 0.5 * 620, dy + 0.2 * 360);
    s.put("bstr_purchase_en.png", dx + 0.5 * 620, dy + 0.2 * 360);
}

void prompt(Stage& s) {
    s.put("imgs/game_bg_0.png", W / 2, H / 2);
    s.put("pause_panel.png", W / 2, H / 2 + 120, 1.1);
    // Lower left corner of the 480 x 340 panel after scaling by 1.1: (304, 253). The 1.1 here, in
    // on and in the put above must change together.
    double px = W / 2 - 240 * 1.1, py = H / 2 + 120 - 170 * 1.1;
    auto on = [&](const std::string& name, double fx, double fy) {
        s.put(name, px + fx * 480 * 1.1, py + fy * 340 * 1.1, 1.1);
    };
    on("str_music_en.png", 0.2, 0.7);
    on("switch_bg.png", 0.6, 0.7);
    // The knob sits 0.078 of the panel width from the track's centre, to the left for on and to
    // the right for off.
    on("switch_on_en.png", 0.6 - 0.24 * 156 / 480, 0.7);
    on("str_sound_en.png", 0.2, 0.51);
    on("switch_bg.png", 0.6, 0.49);
    on("switch_off_en.png", 0.6 + 0.24 * 156 / 480, 0.49);
    on("pause_btn_nor.png", 0.5, 0.25);
    on("bstr_menu_en.png", 0.5, 0.25);
    on("btn_close_nor.png", 0.97, 0.97);
    // A prompt with its title, and an achievement banner risen from the bottom edge.
    double qx = W / 2, qy = 150;
    s.put("prompt_bg.png", qx, qy);
    s.put("prompt_bird1.png", qx - 280 + 0.15 * 560, qy - 125 + 1.13 * 250);
    s.put("prompt_bird0.png", qx - 280 + 0.75 * 560, qy - 125 + 1.14 * 250);
    s.put("titile_levelup_en.png", qx, qy - 125 + 0.9 * 250);
    s.put("achieve_item_bg_act.png", 0.82 * W, 0, 1, 0.5, 0);
}

}  // namespace

// A fresh Stage per picture keeps the scenes from mixing. The first failed save puts its path into
// error and returns false; pictures saved before it stay on disk. On success error is left alone.
bool MockupWriter::write(const std::string& dir, const Catalogue& catalogue,
                         const std::vector<std::vector<std::unique_ptr<Canvas>>>& frames,
                         const std::vector<std::unique_ptr<Canvas>>& pictures, std::string& error) {
    for (int m = 0; m < 3; ++m) {
        Stage s(catalogue, frames, pictures);
        hunt(s, m);
        std::string path = dir + "/mock_hunt_" + std::to_string(m) + ".png";
        if (!s.canvas.savePng(path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    const std::pair<const char*, void (*)(Stage&)> screens[] = {
        {"room", roomSelect}, {"shop", shop}, {"panels", prompt}};
    for (const auto& screen : screens) {
        Stage s(catalogue, frames, pictures);
        screen.second(s);
        std::string path = dir + "/mock_" + screen.first + ".png";
        if (!s.canvas.savePng(path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    for (int l = 0; l < 2; ++l) {
        Stage s(catalogue, frames, pictures);
        menu(s, l == 1);
        std::string path = dir + std::string("/mock_menu_") + (l ? "en" : "zh") + ".png";
        if (!s.canvas.savePng(path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}
