// Sprites that float over a scene (birds, shots, nets, coins, effects, particles) must not reach
// their frame's edge: a glow cut there shows as a lighter rectangle on the sky and a wing cut there
// ends in a straight line. Every such frame keeps an outer ring two pixels wide all but empty.
// Backgrounds, bars, panels and button plates fill their frames and are not listed here.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kRes = FOWLNET_RESOURCES;
constexpr int kRing = 2;
constexpr int kMostAlpha = 4;

struct FreeFrames {
    const char* sheet;                  // stem under comm_res/
    std::vector<const char*> prefixes;  // frames whose names start so float free
    int atLeast;                        // how many such frames the sheet holds at least
};

const std::vector<FreeFrames> kFreeFrames = {
    {"birds_0", {"bird_"}, 5 * 8},
    {"birds_1", {"bird_"}, 6 * 8},
    {"birds_2", {"bird_"}, 4 * 8},
    {"birds_3", {"bird_"}, 3 * 8},
    {"birds_4", {"bird_"}, 2 * 8},
    {"weapon_0", {"weapon_0_", "bullet_", "net_"}, 20},
    {"weapon_1", {"weapon_1_", "bullet_", "net_"}, 20},
    {"weapon_2", {"weapon_2_", "bullet_", "net_"}, 20},
    {"weapon_3", {"weapon_3_", "bullet_", "net_"}, 20},
    {"super_weapon", {"weapon_4_", "lightning_", "collect_power_", "weapon_fire_", "light_"}, 1 + 4 + 12 + 4 + 5},
    {"game_ui", {"gold_", "num_x", "skill_effect_range"}, 7},
    {"game_ui2", {"egg_"}, 1},
    {"egg_new", {"egg_new_", "egg_gold", "hammer"}, 12},
    {"ice_effect", {"ice_effect_"}, 9},
    {"fire_effect", {"fire_effect_"}, 8},
    {"menu", {"wing_", "eye_", "title_gold_", "flash"}, 10},
    {"help_scene", {"circle", "hand"}, 2},
    {"store", {"sign_gold"}, 1},
};

const std::vector<const char*> kParticles = {"comm_res/star3.png", "comm_res/stars.png", "comm_res/fire.png",
                                             "comm_res/leaf.png"};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Pixels of the outer ring of rect (in picture) that carry more than kMostAlpha.
int ringPixelsShowing(SDL_Surface* picture, const Rect& r) {
    int count = 0;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            bool ring = x < kRing || y < kRing || x >= r.w - kRing || y >= r.h - kRing;
            if (!ring) continue;
            const auto* row = static_cast<const Uint8*>(picture->pixels) + (r.y + y) * picture->pitch;
            Uint32 pixel = reinterpret_cast<const Uint32*>(row)[r.x + x];
            Uint8 red, green, blue, alpha;
            SDL_GetRGBA(pixel, picture->format, &red, &green, &blue, &alpha);
            if (alpha > kMostAlpha) ++count;
        }
    return count;
}

SDL_Surface* loadRgba(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

bool startsWithAny(const std::string& name, const std::vector<const char*>& prefixes) {
    for (const char* p : prefixes)
        if (name.rfind(p, 0) == 0) return true;
    return false;
}

}  // namespace

TEST(SpriteEdge, FreeFloatingFramesKeepAClearRing) {
    for (const FreeFrames& entry : kFreeFrames) {
        SCOPED_TRACE(entry.sheet);
        std::string stem = kRes + "/comm_res/" + entry.sheet;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((stem + ".plist").c_str())) << "cannot parse " << stem << ".plist";
        SDL_Surface* picture = loadRgba(stem + ".png");
        ASSERT_NE(picture, nullptr) << IMG_GetError();
        pugi::xml_node frames;
        for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key"))
            if (std::string(k.text().get()) == "frames") frames = k.next_sibling("dict");
        ASSERT_TRUE(frames);
        int checked = 0;
        for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
            std::string name = k.text().get();
            if (!startsWithAny(name, entry.prefixes)) continue;
            std::string rectText;
            pugi::xml_node d = k.next_sibling("dict");
            for (pugi::xml_node fk = d.child("key"); fk; fk = fk.next_sibling("key"))
                if (std::string(fk.text().get()) == "frame") rectText = fk.next_sibling().text().get();
            Rect r;
            ASSERT_EQ(std::sscanf(rectText.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h), 4) << name;
            ASSERT_LE(r.x + r.w, picture->w) << name;
            ASSERT_LE(r.y + r.h, picture->h) << name;
            ++checked;
            EXPECT_EQ(ringPixelsShowing(picture, r), 0)
                << name << " (" << r.w << 'x' << r.h << ") reaches its frame's edge";
        }
        SDL_FreeSurface(picture);
        EXPECT_GE(checked, entry.atLeast) << "fewer free-floating frames than expected";
    }
}

TEST(SpriteEdge, ParticleTexturesKeepAClearRing) {
    for (const char* path : kParticles) {
        SDL_Surface* picture = loadRgba(kRes + "/" + path);
        ASSERT_NE(picture, nullptr) << path << ": " << IMG_GetError();
        EXPECT_EQ(ringPixelsShowing(picture, {0, 0, picture->w, picture->h}), 0) << path << " reaches its edge";
        SDL_FreeSurface(picture);
    }
}

// The check itself: a frame painted up to its edge is caught, one with a faint ring is not.
TEST(SpriteEdge, RingCheckSeesPaintAtTheEdge) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, kMostAlpha));
    SDL_Rect inside{kRing, kRing, 12 - 2 * kRing, 10 - 2 * kRing};
    SDL_FillRect(s, &inside, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    EXPECT_EQ(ringPixelsShowing(s, {0, 0, 12, 10}), 0);
    SDL_Rect corner{11, 9, 1, 1};
    SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 0, 0, 0, kMostAlpha + 1));
    SDL_Rect inner{10, 3, 1, 1};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 0, 0, 0, 255));
    EXPECT_EQ(ringPixelsShowing(s, {0, 0, 12, 10}), 2);
    // A frame placed inside a bigger picture is read at its own place: here the opaque inside, whose
    // own ring is all 8 * 6 - 4 * 2 of its pixels.
    EXPECT_EQ(ringPixelsShowing(s, {2, 2, 8, 6}), 40);
    SDL_FreeSurface(s);
}
