/*
 * Turns property-list sprite sheets into named frames and hands them out by name. Loading resolves
 * the list's path, finds its picture, converts each entry by the rules of the sheet's format
 * number and stores the frame in one map shared by all sheets. A second map remembers which names
 * and which texture path each sheet brought; it tells whether a sheet is loaded and, on removal,
 * which frames belong to it.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/io/FileUtils.h"
#include "engine/render/ResourceCheck.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

SpriteFrameCache* instance = nullptr;

void parseNumbers(const std::string& text, float* out, int count) { SpriteFrameCache::parseGeometry(text, out, count); }

const std::string* stringField(const PlistDict& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? nullptr : it->second.asString();
}

// Accepts an integer, a real or text, so a format stored as the string "2" still reads as 2. A
// missing key or another type gives 0.
float numberField(const PlistDict& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end()) return 0.0f;
    if (auto* i = std::get_if<int64_t>(&it->second.value)) return static_cast<float>(*i);
    if (auto* r = std::get_if<double>(&it->second.value)) return static_cast<float>(*r);
    if (auto* s = it->second.asString()) return std::strtof(s->c_str(), nullptr);
    return 0.0f;
}

bool boolField(const PlistDict& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end()) return false;
    if (auto* b = std::get_if<bool>(&it->second.value)) return *b;
    return false;
}

// The parser zeroes all four numbers before it reads the text, so an entry without this key yields
// a zero rectangle instead of uninitialised values.
Rect rectField(const PlistDict& d, const char* key) {
    float v[4];
    const std::string* s = stringField(d, key);
    parseNumbers(s ? *s : std::string(), v, 4);
    return {v[0], v[1], v[2], v[3]};
}

Vec2 pointField(const PlistDict& d, const char* key) {
    float v[2];
    const std::string* s = stringField(d, key);
    parseNumbers(s ? *s : std::string(), v, 2);
    return {v[0], v[1]};
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& plist) {
    size_t dot = plist.find_last_of('.');
    size_t slash = plist.find_last_of('/');
    // A dot before the last slash belongs to a folder: "ui.v2/icons" becomes "ui.v2/icons.png",
    // while "ui/icons.plist" becomes "ui/icons.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

// One frame entry of the sheet formats 0 to 3 (the asset tool writes format 2).
SpriteFrame* frameFromEntry(Texture2D* texture, const PlistDict& entry, int format) {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    // Format 0 keeps each number under its own key and has no rotation. Format 3 has its own key
    // names, and every other number takes the last branch.
    if (format == 0) {
        rect = {numberField(entry, "x"), numberField(entry, "y"), numberField(entry, "width"),
                numberField(entry, "height")};
        offset = {numberField(entry, "offsetX"), numberField(entry, "offsetY")};
        original = {numberField(entry, "originalWidth"), numberField(entry, "originalHeight")};
    } else if (format == 3) {
        rect = rectField(entry, "textureRect");
        rotated = boolField(entry, "textureRotated");
        offset = pointField(entry, "spriteOffset");
        Vec2 s = pointField(entry, "spriteSourceSize");
        original = {s.x, s.y};
    } else {
        rect = rectField(entry, "frame");
        rotated = boolField(entry, "rotated");
        offset = pointField(entry, "offset");
        Vec2 s = pointField(entry, "sourceSize");
        original = {s.x, s.y};
    }
    // Without a usable original size the frame counts as untrimmed, so its original size is that
    // of its rectangle.
    if (original.width <= 0.0f || original.height <= 0.0f) original = rect.size;
    return SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
}

}  // namespace

// Looks for characters that can start a number and skips the rest, so braces, commas and spaces
// need no parsing of their own: "{{2,4},{30,20}}" with a count of 4 gives 2, 4, 30, 20. The
// caller's array must hold count floats.
void SpriteFrameCache::parseGeometry(const std::string& text, float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = 0.0f;
    const char* p = text.c_str();
    int found = 0;
    while (*p && found < count) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float value = std::strtof(p, &end);
            // "nan", "inf" and numbers beyond float range count as 0: a frame is never placed
            // at a position no arithmetic can use.
            out[found++] = std::isfinite(value) ? value : 0.0f;
            // strtof leaves end at p when no number follows, as after a lone sign; stepping one
            // character on keeps the loop from standing still.
            if (end == p)
                ++p;
            else
                p = end;
        } else {
            ++p;
        }
    }
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance) instance = new SpriteFrameCache();
    return instance;
}

// Clearing the pointer lets a later getInstance start with a new, empty cache; pointers to the old
// one are invalid from here on.
void SpriteFrameCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(plist);
    if (full.empty()) {
        ResourceCheck::reportMissing("SpriteFrameCache: no sheet \"" + plist + "\"");
        return false;
    }
    std::string picture = withPngExtension(full);
    if (!files->isFileExist(picture)) {
        // Fall back to the picture the sheet names, beside the sheet.
        PlistDict root = files->getDictFromPlistFile(full);
        // The sheet's own metadata is consulted only when no picture shares the list's name. If it
        // names none either, the derived path goes on and the texture load decides.
        auto meta = root.find("metadata");
        if (meta != root.end() && meta->second.asDict()) {
            if (const std::string* name = stringField(*meta->second.asDict(), "textureFileName")) {
                picture = folderOf(full) + *name;
            }
        }
    }
    return addSpriteFramesWithFile(full, picture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(plist);
    if (full.empty()) {
        ResourceCheck::reportMissing("SpriteFrameCache: no sheet \"" + plist + "\"");
        return false;
    }
    // The key is the resolved path, so a sheet asked for again returns here, before its list or
    // picture is read; a different textureFile then has no effect.
    if (namesBySheet.count(full)) return true;
    PlistDict root = files->getDictFromPlistFile(full);
    auto framesEntry = root.find("frames");
    if (framesEntry == root.end() || !framesEntry->second.asDict()) {
        ResourceCheck::reportMissing("SpriteFrameCache: sheet \"" + full + "\" has no frames");
        return false;
    }
    int format = 0;
    auto meta = root.find("metadata");
    if (meta != root.end() && meta->second.asDict()) {
        format = static_cast<int>(numberField(*meta->second.asDict(), "format"));
    }
    // The picture loads before the sheet is entered in namesBySheet, so after a failure the sheet
    // does not count as loaded and a later call tries again.
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) return false;

    Sheet& sheet = namesBySheet[full];
    sheet.texturePath = texture->getPath();
    std::vector<std::string>& names = sheet.names;
    // Entries that are not dictionaries are skipped, and a name is recorded only once its frame is
    // stored.
    for (const auto& [name, value] : *framesEntry->second.asDict()) {
        const PlistDict* entry = value.asDict();
        if (!entry) continue;
        SpriteFrame* frame = frameFromEntry(texture, *entry, format);
        if (!frame) continue;
        addSpriteFrame(frame, name);
        names.push_back(name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // When the path no longer resolves, the text is used as the key itself, so a sheet can still
    // be found by its full path after its file has gone.
    return namesBySheet.count(full.empty() ? plist : full) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto sheet = namesBySheet.find(full.empty() ? plist : full);
    if (sheet == namesBySheet.end()) return;
    for (const std::string& name : sheet->second.names) {
        auto found = frames.find(name);
        // A frame since replaced under the same name by another sheet is not this sheet's.
        if (found != frames.end() && found->second->getTexture() &&
            found->second->getTexture()->getPath() == sheet->second.texturePath) {
            frames.erase(found);
        }
    }
    // The entry goes last because the loop above reads its names and texture path. Without it, the
    // next load of this sheet reads the list afresh.
    namesBySheet.erase(sheet);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // A frame already stored under this name is replaced, while the sheet that brought it keeps
    // the name in its list; hence the texture check in removeSpriteFramesFromFile.
    frames[name] = frame;
}

// The sheet that brought the frame still counts as loaded, so adding it again does not restore the
// frame until the sheet itself has been removed.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = frames.find(name);
    if (found == frames.end()) return;
    frames.erase(found);
}

// Both maps are cleared together: with namesBySheet left filled, loading a sheet again would
// report success without adding its frames.
void SpriteFrameCache::removeSpriteFrames() {
    frames.clear();
    namesBySheet.clear();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) ResourceCheck::reportMissing("SpriteFrameCache: no frame \"" + name + "\"");
    return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto found = frames.find(name);
    return found == frames.end() ? nullptr : found->second;
}

}  // namespace engine
