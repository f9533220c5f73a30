/*
 * Builds a list of render jobs, two music tracks first and then the effects, and runs each on its
 * own thread. A job renders its buffer in memory and encodes it to the path under outDir. The
 * threads share the job list read-only and report through one flag each, which is read after they
 * have all been joined.
 */
#include "tools/assetgen/SoundGen.h"

#include "tools/assetgen/sound/AudioBuffer.h"
#include "tools/assetgen/sound/EffectSounds.h"
#include "tools/assetgen/sound/Mp3Writer.h"
#include "tools/assetgen/sound/MusicComposer.h"
#include "tools/assetgen/sound/WavWriter.h"

#include <functional>
#include <thread>

namespace {

constexpr int kSampleRate = 44100;
constexpr int kEffectKbps = 96;  // mono
constexpr int kMusicKbps = 112;  // joint stereo

struct SoundJob {
    std::string file;
    std::function<sound::AudioBuffer()> render;
    int kbps;
};

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool runJob(const std::string& outDir, const SoundJob& job) {
    const sound::AudioBuffer buffer = job.render();
    const std::string path = outDir + "/" + job.file;
    // The file name alone picks the encoder, and kbps matters only on the MP3 path.
    if (endsWith(job.file, ".wav")) return sound::WavWriter::write(path, buffer);
    return sound::Mp3Writer::write(path, buffer, job.kbps);
}

}  // namespace

bool generateSounds(const std::string& outDir, std::vector<std::string>& writtenFiles) {
    std::vector<SoundJob> jobs;
    jobs.push_back({"sound/bgm_menu.mp3", [] { return sound::MusicComposer::menuTheme(kSampleRate); }, kMusicKbps});
    jobs.push_back({"sound/bgm_map.mp3", [] { return sound::MusicComposer::huntTheme(kSampleRate); }, kMusicKbps});
    for (const auto& effect : sound::EffectSounds::all()) {
        // Captured by value because the job runs after this loop variable is gone.
        auto make = effect.make;
        jobs.push_back({effect.file, [make] { return make(kSampleRate); }, kEffectKbps});
    }

    // Each file is independent; a thread per file keeps the whole set within a second or two.
    std::vector<char> ok(jobs.size(), 0);
    std::vector<std::thread> threads;
    threads.reserve(jobs.size());
    // Threads write neighbouring flags at once, which is sound for char elements but would race in
    // the packed bits of vector<bool>.
    for (size_t i = 0; i < jobs.size(); ++i) threads.emplace_back([&, i] { ok[i] = runJob(outDir, jobs[i]) ? 1 : 0; });
    for (auto& t : threads) t.join();

    bool all = true;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (ok[i])
            writtenFiles.push_back(jobs[i].file);
        else
            all = false;
    }
    return all;
}
