/*
 * Builds the whole manifest in memory and then puts it in place with a rename. File lines come
 * from scanning the output folder, while picture, sheet and frame lines come from the catalogue
 * and the packer's layouts. It therefore has to run after the other resources are on disk, or
 * their file lines will be absent.
 */
#include "tools/assetgen/ManifestWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

bool ManifestWriter::write(const std::string& outDir, const Catalogue& catalogue,
                           const std::vector<SheetPacker::Result>& layouts, std::string& error) {
    std::ostringstream o;
    o << "# fowlnet resource manifest, written by assetgen.\n"
      << "#   file <path>                    every file in the resource folder\n"
      << "#   picture <path> <w> <h>         a standalone picture and its size\n"
      << "#   sheet <plist> <png> <w> <h>    a sprite sheet, its picture and the picture's size\n"
      << "#   frame <plist> <name> <w> <h>   a frame of that sheet and its size\n";

    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(outDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), outDir).generic_string();
        // The manifest does not list itself, and a path with ".tmp" anywhere in it is skipped,
        // which covers a leftover from an interrupted run.
        if (rel == "manifest.txt" || rel.find(".tmp") != std::string::npos) continue;
        files.push_back(rel);
    }
    // Directory iteration has no specified order, so sorting keeps the output the same for the
    // same set of files.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) o << "file " << f << '\n';
    for (const PictureEntry& p : catalogue.pictures) o << "picture " << p.path << ' ' << p.w << ' ' << p.h << '\n';
    for (size_t s = 0; s < catalogue.sheets.size(); ++s) {
        const SheetEntry& sheet = catalogue.sheets[s];
        // layouts is indexed in step with catalogue.sheets and must hold at least one result per
        // sheet, in the same order.
        o << "sheet " << sheet.path << ".plist " << sheet.path << ".png " << layouts[s].width << ' '
          << layouts[s].height << '\n';
        for (const FrameEntry& f : sheet.frames)
            o << "frame " << sheet.path << ".plist " << f.name << ' ' << f.w << ' ' << f.h << '\n';
    }

    // Written last and atomically: its presence tells the build that generation finished.
    std::string path = outDir + "/manifest.txt";
    std::string tmp = path + ".tmp";
    {
        // Binary mode keeps line ends as written on every platform, and the enclosing block closes
        // the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << o.str();
        if (!out) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        return false;
    }
    return true;
}
