#pragma once

#include <vector>

// Places frames of the given sizes on one picture, with a transparent gutter around each so
// filtering never bleeds a neighbour in. Same input, same layout, on every machine.
class SheetPacker {
public:
    struct Placement {
        int x = 0;
        int y = 0;
    };
    struct Result {
        int width = 0;
        int height = 0;
        std::vector<Placement> places;  // in input order
    };

    static constexpr int kGutter = 2;
    static constexpr int kMaxSide = 4096;

    // Empty result (width 0) when the frames cannot fit into kMaxSide x kMaxSide.
    [[nodiscard]] static Result pack(const std::vector<std::pair<int, int>>& sizes);
};
