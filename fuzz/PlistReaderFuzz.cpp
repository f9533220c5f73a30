#include "engine/io/PlistReader.h"
#include "engine/render/SpriteFrameCache.h"
#include "fuzz/FuzzTargets.h"

#include <cmath>
#include <string>

namespace fuzz {

namespace {

// Every string, wherever it sits, goes through the frame-geometry reader.
void walk(const engine::PlistValue& value, int depth) {
    check(depth < 10000, "nesting is bounded");
    if (const engine::PlistDict* dict = value.asDict()) {
        for (const auto& [key, child] : *dict) walk(child, depth + 1);
    } else if (const engine::PlistArray* array = value.asArray()) {
        for (const auto& child : *array) walk(child, depth + 1);
    } else if (const std::string* text = value.asString()) {
        float numbers[4];
        engine::SpriteFrameCache::parseGeometry(*text, numbers, 4);
        for (float n : numbers) check(std::isfinite(n), "geometry numbers are finite");
    }
}

}  // namespace

int plistReader(const uint8_t* data, size_t size) {
    const engine::PlistValue root = engine::PlistReader::parse(data, size);
    walk(root, 0);
    // The bytes as one geometry text as well: "{{x,y},{w,h}}" and whatever else comes.
    float numbers[4];
    engine::SpriteFrameCache::parseGeometry(std::string(reinterpret_cast<const char*>(data), size), numbers, 4);
    for (float n : numbers) check(std::isfinite(n), "geometry numbers are finite");
    return 0;
}

}  // namespace fuzz
