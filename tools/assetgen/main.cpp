// assetgen: draws every picture and sprite sheet of the game into a resource folder and writes
// its manifest; with --preview it also writes contact sheets for review by eye.
//   assetgen --out DIR --assets DIR [--preview DIR]
//   assetgen --preview DIR
//   assetgen --icons DIR      the desktop icon in the hicolor sizes (DIR/hicolor/<n>x<n>/apps)
#include "tools/assetgen/AppIconPainter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/Fit.h"
#include "tools/assetgen/ManifestWriter.h"
#include "tools/assetgen/MockupWriter.h"
#include "tools/assetgen/PreviewWriter.h"
#include "tools/assetgen/SheetPacker.h"
#include "tools/assetgen/SheetWriter.h"
#include "tools/assetgen/SoundGen.h"
#include "tools/assetgen/TextResources.h"
#include "tools/assetgen/Text.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

// Fontconfig keeps its font cache until the process ends; under the leak checker of the
// sanitizer build that cache is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

// Runs task(0 .. count-1) on all cores; each index runs exactly once.
void parallelFor(size_t count, const std::function<void(size_t)>& task) {
    unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) task(i);
        });
    for (std::thread& t : pool) t.join();
}

int usage(const char* message) {
    std::fprintf(stderr,
                 "assetgen: %s\nusage: assetgen --out DIR --assets DIR [--preview DIR]\n"
                 "       assetgen --preview DIR\n       assetgen --icons DIR\n",
                 message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, assetsDir, previewDir, iconsDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string* target = arg == "--out"       ? &outDir
                              : arg == "--assets"  ? &assetsDir
                              : arg == "--preview" ? &previewDir
                              : arg == "--icons"   ? &iconsDir
                                                   : nullptr;
        if (!target) return usage(("unknown option " + arg).c_str());
        if (i + 1 >= argc) return usage(("missing value for " + arg).c_str());
        *target = argv[++i];
    }
    if (outDir.empty() && previewDir.empty() && iconsDir.empty()) return usage("nothing to do");
    if (!outDir.empty() && assetsDir.empty()) return usage("--out needs --assets");
    if (!iconsDir.empty()) {
        std::string error;
        if (!AppIconPainter::writeAll(iconsDir, "fowlnet", error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        if (outDir.empty() && previewDir.empty()) return 0;
    }

    // Font discovery happens once here rather than racing in every drawing thread.
    double warmW, warmH;
    Text::measure("0", 10, true, warmW, warmH);
    const Catalogue& catalogue = Catalogue::instance();

    // Sounds, the font and the string lists are made on their own thread while the pictures are
    // drawn; the manifest waits for both.
    bool soundsOk = true, textOk = true;
    std::vector<std::string> soundFiles, textFiles;
    std::thread others;
    if (!outDir.empty()) {
        std::error_code ec;
        fs::create_directories(outDir, ec);
        others = std::thread([&] {
            soundsOk = generateSounds(outDir, soundFiles);
            textOk = copyTextResources(outDir, assetsDir, textFiles);
        });
    }

    // Draw every frame and picture; each drawing is independent, so all cores share the work.
    struct Job {
        const DrawFn* draw;
        int w, h;
        std::unique_ptr<Canvas>* slot;
        const std::string* name;
        Edge edge;
        int ringShowing = 0;
    };
    std::vector<std::vector<std::unique_ptr<Canvas>>> frames(catalogue.sheets.size());
    std::vector<std::unique_ptr<Canvas>> pictures(catalogue.pictures.size());
    std::vector<Job> jobs;
    for (size_t s = 0; s < catalogue.sheets.size(); ++s) {
        frames[s].resize(catalogue.sheets[s].frames.size());
        for (size_t f = 0; f < frames[s].size(); ++f) {
            const FrameEntry& entry = catalogue.sheets[s].frames[f];
            jobs.push_back({&entry.draw, entry.w, entry.h, &frames[s][f], &entry.name, entry.edge});
        }
    }
    for (size_t p = 0; p < pictures.size(); ++p) {
        const PictureEntry& entry = catalogue.pictures[p];
        jobs.push_back({&entry.draw, entry.w, entry.h, &pictures[p], &entry.path, entry.edge});
    }
    // Largest drawings first so no core is left with a big one at the end.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.w * a.h > b.w * b.h; });
    parallelFor(jobs.size(), [&](size_t i) {
        auto canvas = std::make_unique<Canvas>(jobs[i].w, jobs[i].h);
        (*jobs[i].draw)(canvas->cr(), jobs[i].w, jobs[i].h);
        cairo_surface_flush(canvas->surface());
        if (jobs[i].edge == Edge::Clear) jobs[i].ringShowing = ringPixelsShowing(canvas->surface());
        *jobs[i].slot = std::move(canvas);
    });
    // A sprite that reaches its frame's edge would show the frame's outline in the game.
    bool edgesClear = true;
    for (const Job& job : jobs)
        if (job.ringShowing > 0) {
            std::fprintf(stderr, "assetgen: %s shows %d pixels in its clear %d-pixel ring\n", job.name->c_str(),
                         job.ringShowing, kClearMargin);
            edgesClear = false;
        }
    if (!edgesClear) {
        if (others.joinable()) others.join();
        return 1;
    }

    std::vector<SheetPacker::Result> layouts(catalogue.sheets.size());
    for (size_t s = 0; s < catalogue.sheets.size(); ++s) {
        std::vector<std::pair<int, int>> sizes;
        for (const FrameEntry& f : catalogue.sheets[s].frames) sizes.emplace_back(f.w, f.h);
        layouts[s] = SheetPacker::pack(sizes);
        if (layouts[s].width == 0) {
            std::fprintf(stderr, "assetgen: frames of %s do not fit one picture\n", catalogue.sheets[s].path.c_str());
            if (others.joinable()) others.join();
            return 1;
        }
    }

    std::mutex errorLock;
    std::vector<std::string> errors;
    auto fail = [&](const std::string& e) {
        std::lock_guard<std::mutex> lock(errorLock);
        errors.push_back(e);
    };

    if (!outDir.empty()) {
        std::error_code ec;
        for (const char* sub : {"comm_res", "imgs"}) fs::create_directories(fs::path(outDir) / sub, ec);
        size_t sheetCount = catalogue.sheets.size();
        parallelFor(sheetCount + pictures.size(), [&](size_t i) {
            std::string error;
            if (i < sheetCount) {
                if (!SheetWriter::write(outDir, catalogue.sheets[i], frames[i], layouts[i], error)) fail(error);
            } else {
                const PictureEntry& entry = catalogue.pictures[i - sheetCount];
                if (!pictures[i - sheetCount]->savePng(outDir + "/" + entry.path)) fail("cannot write " + entry.path);
            }
        });
        others.join();
        if (!soundsOk) fail("some sounds could not be written");
        if (!textOk) fail("the font or the string lists could not be copied");
        if (errors.empty()) {
            std::string error;
            if (!ManifestWriter::write(outDir, catalogue, layouts, error)) fail(error);
        }
    }

    if (!previewDir.empty() && errors.empty()) {
        std::error_code ec;
        fs::create_directories(previewDir, ec);
        parallelFor(catalogue.sheets.size() + 2, [&](size_t i) {
            std::string error;
            bool ok = i < catalogue.sheets.size()
                          ? PreviewWriter::writeSheet(previewDir, catalogue.sheets[i], frames[i], error)
                      : i == catalogue.sheets.size()
                          ? PreviewWriter::writePictures(previewDir, catalogue.pictures, pictures, error)
                          : MockupWriter::write(previewDir, catalogue, frames, pictures, error);
            if (!ok) fail(error);
        });
    }

    for (const std::string& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}
