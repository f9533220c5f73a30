// The generated sounds: every file the game plays exists under its name, decodes through the
// audio library the engine uses, is audible without clipping, and the music loops cleanly.

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks the shipped sounds, font and string lists as files, without running the game. One table
// of sounds feeds three parametrised suites: each entry is decoded and measured, the .wav entries
// are also parsed byte by byte, and the music entries are also tested at their loop point. The
// decoded samples come in the format of the opened mixer, so the audio device must be open before
// any decoding. The last two tests need no audio: they look up glyphs in the font and compare the
// string lists with their sources.
struct SoundFile {
    const char* path;
    bool music;
};

// A new row joins the suites by itself: its extension decides on the wave checks and its flag on
// the loop checks.
const SoundFile kSounds[] = {
    {"sound/bgm_menu.mp3", true},
    {"sound/bgm_map.mp3", true},
    {"sound/effect_button_in.mp3", false},
    {"sound/effect_button_out.wav", false},
    {"sound/effect_fire.mp3", false},
    {"sound/effect_powerup.wav", false},
    {"sound/effect_no_bullet.wav", false},
    {"sound/effect_hit.mp3", false},
    {"sound/effect_laser.wav", false},
    {"sound/effect_catch.mp3", false},
    {"sound/effect_gettingcoin.mp3", false},
    {"sound/effect_egg.wav", false},
    {"sound/effect_iceball.mp3", false},
    {"sound/effect_fireball.wav", false},
    {"sound/effect_levelup.mp3", false},
    {"sound/effect_achievement.wav", false},
    {"sound/effect_camera.mp3", false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// failures then show the path instead of raw bytes.
void PrintTo(const SoundFile& f, std::ostream* os) { *os << f.path; }

std::vector<SoundFile> soundsWhere(bool (*keep)(const SoundFile&)) {
    std::vector<SoundFile> out;
    for (const SoundFile& f : kSounds)
        if (keep(f)) out.push_back(f);
    return out;
}

bool isWave(const SoundFile& f) { return std::string(f.path).ends_with(".wav"); }
bool isMusic(const SoundFile& f) { return f.music; }

// Test names allow only letters, digits and underscores, so "sound/bgm_menu.mp3" becomes
// "bgm_menu_mp3". Names must also be unique within a suite.
std::string testName(const ::testing::TestParamInfo<SoundFile>& info) {
    std::string name = info.param.path;
    name = name.substr(name.find('/') + 1);
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

std::string resource(const std::string& name) { return std::string(FOWLNET_RESOURCES) + "/" + name; }

// A file that can't be opened gives an empty vector, so callers check for emptiness first.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads a little-endian number of up to four bytes, highest byte first: 44 AC 00 00 gives 0xAC44,
// or 44100. There is no bounds check; the caller must know that the bytes exist.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// Level figures of interleaved 16-bit samples, as fractions of full scale.
struct Levels {
    double seconds = 0;
    double peak = 0;
    double rms = 0;
    size_t fullScale = 0;  // samples at the limit: clipped
};

// The count covers the samples of all channels together: 88200 samples in stereo at 44100 Hz last
// one second. Channels and rate must not be zero.
Levels measure(const int16_t* samples, size_t count, int channels, int rate) {
    Levels l;
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const double v = samples[i] / 32768.0;
        l.peak = std::max(l.peak, std::fabs(v));
        sum += v * v;
        // -32767 counts as well as -32768, which keeps the limit the same on both sides.
        if (samples[i] >= 32767 || samples[i] <= -32767) ++l.fullScale;
    }
    l.rms = count ? std::sqrt(sum / static_cast<double>(count)) : 0;
    l.seconds = static_cast<double>(count) / channels / rate;
    return l;
}

class SoundFilesTest : public ::testing::TestWithParam<SoundFile> {
public:
    static void SetUpTestSuite() {
        // The dummy driver needs no sound hardware. The final 0 keeps a driver already set in the
        // environment, and the call must precede SDL's audio start.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        Uint16 format = 0;
        // The opened device's real rate and channel count are kept, because decoded samples follow
        // them and the durations are computed from them.
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_EQ(format, AUDIO_S16SYS);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

protected:
    // The whole file decoded into the mixer's output format.
    static std::vector<int16_t> decode(const std::string& path) {
        // Despite its name this also reads MP3, and it converts to the device's format, so a mono
        // file comes back with the device's channels.
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return {};
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        // The length is in bytes, two per sample. The samples are copied because freeing the chunk
        // frees its buffer.
        std::vector<int16_t> out(s, s + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return out;
    }

    static inline int rate = 0;
    static inline int channels = 0;
};

TEST_P(SoundFilesTest, DecodesAudibleAndUnclipped) {
    const SoundFile& f = GetParam();
    const std::vector<int16_t> pcm = decode(resource(f.path));
    ASSERT_FALSE(pcm.empty()) << f.path << ": " << Mix_GetError();
    const Levels l = measure(pcm.data(), pcm.size(), channels, rate);
    EXPECT_GT(l.peak, 0.15) << f.path;
    EXPECT_GT(l.rms, 0.02) << f.path;
    EXPECT_LT(l.peak, 0.99) << f.path;
    EXPECT_EQ(l.fullScale, 0u) << f.path;
    if (f.music) {
        // Music is opened a second time through the streaming interface, whose duration is
        // negative when unknown and would then fail the check.
        Mix_Music* music = Mix_LoadMUS(resource(f.path).c_str());
        ASSERT_NE(music, nullptr) << f.path << ": " << Mix_GetError();
        EXPECT_GE(Mix_MusicDuration(music), 30.0) << f.path;
        Mix_FreeMusic(music);
        EXPECT_GE(l.seconds, 30.0) << f.path;
    } else {
        // Effects are short one-shots; the longest (the power weapon's charge) about 2.5 s.
        EXPECT_GT(l.seconds, 0.08) << f.path;
        EXPECT_LT(l.seconds, 3.5) << f.path;
    }
}

using WaveFilesTest = SoundFilesTest;
using MusicFilesTest = SoundFilesTest;

TEST_P(WaveFilesTest, ArePlain16BitPcm) {
    const std::string path(GetParam().path);
    const std::vector<uint8_t> b = readFile(resource(path));
    // 44 bytes are the smallest usual header: 12 for RIFF, 24 for the format chunk and 8 for the
    // data chunk's head.
    ASSERT_GE(b.size(), 44u) << path;
    ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    // The RIFF size leaves out its own eight bytes of tag and length.
    EXPECT_EQ(le(b, 4, 4), b.size() - 8);
    // Walk the chunks: "fmt " must come before "data".
    size_t at = 12;
    uint32_t chans = 0, sampleRate = 0, bits = 0;
    bool sawFormat = false;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const uint32_t size = le(b, at + 4, 4);
        // This guards the reads below against a chunk length that points beyond the file.
        ASSERT_LE(at + 8 + size, b.size()) << path << ": chunk " << id << " runs past the end";
        if (id == "fmt ") {
            EXPECT_EQ(le(b, at + 8, 2), 1u) << "PCM";
            chans = le(b, at + 10, 2);
            sampleRate = le(b, at + 12, 4);
            bits = le(b, at + 22, 2);
            // For 16-bit mono at 44100 Hz this is 88200 bytes a second.
            EXPECT_EQ(le(b, at + 16, 4), sampleRate * chans * bits / 8) << "byte rate";
            sawFormat = true;
        } else if (id == "data") {
            ASSERT_TRUE(sawFormat);
            EXPECT_TRUE(chans == 1 || chans == 2);
            EXPECT_EQ(sampleRate, 44100u);
            ASSERT_EQ(bits, 16u);
            std::vector<int16_t> pcm(size / 2);
            // The cast restores the sign: the bytes FE FF read as 65534 and become -2.
            for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(le(b, at + 8 + i * 2, 2));
            const Levels l = measure(pcm.data(), pcm.size(), static_cast<int>(chans), static_cast<int>(sampleRate));
            EXPECT_GT(l.peak, 0.15);
            EXPECT_EQ(l.fullScale, 0u);
            // A one-shot starts and ends at rest, so it never clicks when it begins or is cut.
            EXPECT_LT(std::abs(pcm.front()), 300);
            EXPECT_LT(std::abs(pcm.back()), 300);
            return;
        }
        // Chunks are padded to an even length: a body of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    FAIL() << path << " has no data chunk";
}

// Playing a track in a loop joins its end to its start: the step across that seam must be no
// larger than the steps inside the music, or every repeat clicks or drops out.
TEST_P(MusicFilesTest, LoopSeamIsLikeAnyOtherStep) {
    const SoundFile& f = GetParam();
    const std::vector<int16_t> pcm = decode(resource(f.path));
    // More than a second of sound guarantees that there are steps to rank and that the 20 ms
    // windows below stay in range.
    ASSERT_GT(pcm.size(), static_cast<size_t>(rate * channels));
    for (int c = 0; c < channels; ++c) {
        std::vector<int> steps;
        for (size_t i = static_cast<size_t>(c) + channels; i < pcm.size(); i += channels)
            steps.push_back(std::abs(pcm[i] - pcm[i - channels]));
        // Takes the step that 99.9 % of the others don't exceed, without a full sort: of 100000
        // steps, index 99900. Using the maximum would let one stray jump excuse a bad seam.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
        const int usual = steps[steps.size() * 999 / 1000];
        // Samples are interleaved, so the last one of channel c lies at size - channels + c.
        const int seam = std::abs(pcm[static_cast<size_t>(c)] - pcm[pcm.size() - channels + c]);
        EXPECT_LE(seam, usual) << f.path << " channel " << c;
        // No silent gap at either end (an encoder delay left in would show as one).
        double head = 0, tail = 0;
        const size_t window = static_cast<size_t>(rate / 50);  // 20 ms
        for (size_t k = 0; k < window; ++k) {
            head += std::abs(pcm[k * channels + c]);
            tail += std::abs(pcm[pcm.size() - (k + 1) * channels + c]);
        }
        EXPECT_GT(head / window, 100.0) << f.path;
        EXPECT_GT(tail / window, 100.0) << f.path;
    }
}

INSTANTIATE_TEST_SUITE_P(EverySound, SoundFilesTest, ::testing::ValuesIn(kSounds), testName);
INSTANTIATE_TEST_SUITE_P(EveryWave, WaveFilesTest, ::testing::ValuesIn(soundsWhere(isWave)), testName);
INSTANTIATE_TEST_SUITE_P(EveryTrack, MusicFilesTest, ::testing::ValuesIn(soundsWhere(isMusic)), testName);

// The one font of the game carries Latin and Chinese writing (the splash screen is Chinese).
TEST(TextResources, FontCoversLatinAndChinese) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(resource("fonts/font_fzcyt.ttf").c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    // The code points from 0x5065 on are three Chinese characters and the full-width exclamation
    // mark.
    for (Uint16 ch : {Uint16('A'), Uint16('9'), Uint16(0x5065), Uint16(0x6E38), Uint16(0x91D1), Uint16(0xFF01)})
        EXPECT_TRUE(TTF_GlyphIsProvided(font, ch)) << std::hex << ch;
    TTF_CloseFont(font);
    TTF_Quit();
}

// The text manager finds the string lists by bare name in the resource folder.
TEST(TextResources, StringListsSitAtTheResourceRootAsWritten) {
    for (const char* name : {"qmgameinfo_en.plist", "qmgameinfo_zh.plist", "qmgameinfo_fr.plist", "qmgameinfo_ru.plist",
                             "qmgameinfo_ko.plist", "qmgameinfo_ja.plist"}) {
        const std::vector<uint8_t> shipped = readFile(resource(name));
        // Without this check, a list absent from both folders would compare as equal.
        ASSERT_FALSE(shipped.empty()) << name;
        EXPECT_EQ(shipped, readFile(std::string(FOWLNET_SOURCE_DIR) + "/assets/strings/" + name)) << name;
    }
}

}  // namespace
