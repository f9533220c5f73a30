#pragma once

// Counts the game's code relies on when it names frames; drawings follow them.
namespace gamedata {

constexpr int kBirdKinds = 20;
constexpr int kBirdFlyFrames[kBirdKinds] = {4, 7, 7, 7, 6, 7, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 6, 6, 6, 6};
constexpr int kBirdGlideFrames = 4;
constexpr int kWeaponKinds = 5;  // 0..3 shoot, 4 is the lightning weapon
constexpr int kWeaponLevels = 5;
constexpr int kWeaponFiringFrames = 2;
constexpr int kMaps = 3;

}  // namespace gamedata
