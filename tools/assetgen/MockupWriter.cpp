#include "tools/assetgen/MockupWriter.h"

#include <cmath>
#include <map>

namespace {

constexpr double W = 1136, H = 640;

class Stage {
public:
    Stage(const Catalogue& catalogue, const std::vector<std::vector<std::unique_ptr<Canvas>>>& frames,
          const std::vector<std::unique_ptr<Canvas>>& pictures)
        : canvas(static_cast<int>(W), static_cast<int>(H)) {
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
        if (it == byName.end()) return;
        const Canvas& c = *it->second;
        cairo_t* cr = canvas.cr();
        cairo_save(cr);
        cairo_translate(cr, x, H - y);
        cairo_rotate(cr, rotation * M_PI / 180);
        cairo_scale(cr, scale * sx, scale);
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
        double left = x - text.size() * cw * scale / 2;
        for (size_t i = 0; i < text.size(); ++i) {
            int d = text[i] - '0';
            cairo_save(cr);
            cairo_translate(cr, left + i * cw * scale, H - y - chh * scale / 2);
            cairo_scale(cr, scale, scale);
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
    const B birds[] = {{0, 300, 420, 10}, {0, 350, 440, 10}, {0, 325, 390, 10}, {1, 820, 500, 190},
                       {3, 620, 330, 160}, {5, 180, 250, 30}, {7, 900, 260, 200}, {9, 520, 500, 350},
                       {11, 760, 420, 100}, {19, 420, 250, 20}, {6, 980, 420, 170}, {4, 680, 200, 60}};
    for (const B& b : birds) {
        std::string kind = std::to_string(b.kind);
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
    s.put("level_bar.png", 193, 600 - 47 + 0.515 * 94, 1, 0, 0.5, 0, 0.55);
    s.put("clock.png", 726.0 / 1024 * W, 0.9375 * H);
    s.digits("comm_res/time_num.png", "45", 726.0 / 1024 * W, 0.9375 * H - 2);
    s.put("btn_camera_nor.png", 0.8203125 * W, 0.9375 * H);
    s.put("btn_prop_nor.png", 0.931640625 * W, 0.9375 * H);
    for (int i = 0; i < 5; ++i) s.put("btn_prop_" + std::to_string(i) + (i == 2 ? "_dis.png" : "_nor.png"), 0.931640625 * W, 0.9375 * H - (i + 1) * 80);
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
    for (int i = 0; i < 7; ++i) {
        double x = 0.3828125 * W - 0.05859375 * W - i * 0.83 * 40;
        s.put("gold_num_bg.png", x, 0.0390625 * H);
        s.digits("comm_res/game_gold_num.png", std::string(1, gold[6 - i]), x, 0.0390625 * H);
    }
    s.put("power_bar_bg.png", 0.76171875 * W, 0.0390625 * H);
    s.put("power_bg.png", 0.76171875 * W - 110, 0.0390625 * H, 1, 0, 0.5, 0, 0.6);
    s.put("weapon_0_2_0.png", 0.5 * W, 0.065 * H, 1, 0.5, 0.5, 20);
}

void menu(Stage& s, bool english) {
    s.put("imgs/menu_bg.png", W / 2, H / 2);
    double ts = H / 768;
    std::string title = english ? "comm_res/title_en.png" : "title.png";
    s.put(title, W / 2, 0.66 * H, ts);
    // Parts laid on the title, positions as fractions of the 626 x 576 title.
    auto onTitle = [&](const std::string& name, double fx, double fy) {
        s.put(name, W / 2 + (fx - 0.5) * 626 * ts, 0.66 * H + (fy - 0.5) * 576 * ts, ts);
    };
    onTitle("wing_0.png", english ? 600.0 / 626 : 0.47, english ? 325.0 / 576 : 0.656);
    onTitle("eye_0.png", english ? 285.0 / 626 : 0.453, english ? 344.0 / 576 : 0.55);
    onTitle("title_gold_0.png", 0.722, 0.578);
    onTitle("title_gold_1.png", 0.283, 0.649);
    s.put("menu_bottom_bar.png", W / 2, 70, 1, 0.5, 1, 0, W / 1024);
    std::string start = english ? "btn_start_nor_en.png" : "btn_start_nor.png";
    s.put(start, W / 2, 0.3776 * H - 70);
    s.put("btn_store_nor.png", 82, 140 - 70);
    const char* row[] = {"help", "achieve", "setting"};
    const char* labels[] = {"menu_str_help", "menu_str_achievement", "menu_str_settings"};
    for (int k = 0; k < 3; ++k) {
        double x = W - 3 * W / 8 + k * W / 8;
        s.put(std::string("btn_") + row[k] + "_nor.png", x, 120 - 70);
        s.put(std::string(labels[k]) + (english ? "_en.png" : ".png"), x, 120 - 70 - 56, 0.8, 0.5, 0);
    }
    s.put("free_gold_nor.png", 0.12 * W, 0.3 * H);
    s.put(english ? "str_rate_award_en.png" : "str_rate_award.png", 0.12 * W, 0.3 * H - 34);
    s.put("btn_ad_nor.png", 0.88 * W, 0.3 * H);
    s.put(english ? "str_ad_en.png" : "str_ad.png", 0.88 * W, 0.3 * H - 34);
}

}  // namespace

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
