#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class WorkerPool;

// Scales a finished 32-bit picture once onto a rectangle of another, bilinear, with pixel
// centres mapped onto pixel centres and the edges clamped, and fills the rest of the target
// (the bars around a letterboxed picture) with one pixel value. The rows of the target are cut
// into bands that the pool's threads take in turn. Channels are treated alike, so any byte
// order passes through unchanged.
class FrameScaler {
public:
    struct Target {
        uint8_t* pixels = nullptr;
        int width = 0, height = 0;
        int pitch = 0;  // bytes between rows
        // Where the picture goes, whole pixels inside the target.
        int x = 0, y = 0, w = 0, h = 0;
        uint32_t bars = 0;  // every pixel outside the rectangle
    };

    void scale(const uint32_t* source, int sourceWidth, int sourceHeight, int sourcePitch, const Target& target,
               WorkerPool& pool);

private:
    void prepareColumns(int sourceWidth, int width);
    void scaleRows(const uint32_t* source, int sourceWidth, int sourceHeight, int sourcePitch, const Target& target,
                   int rowBegin, int rowEnd) const;

    // Per target column: the left source texel, and the two weights (left | right << 16, 7 bits)
    // four times over, one SSE2 register a column.
    std::vector<int32_t> columnTexel;
    std::vector<int32_t> columnWeights;
    int columnsFrom = -1, columnsTo = -1;
};

// Fills `count` pixels with one value (vectorised: the compiler leaves std::fill_n scalar).
void fillPixels(uint32_t* dst, int count, uint32_t value);

}  // namespace engine
