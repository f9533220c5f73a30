#pragma once

#include <cstdint>

// Weapon kinds 0..4 and bet levels 0..4: the gold one shot costs and the catch power of the
// net it makes. Kinds 0..3 cost (kind + 1) x (level + 1); the super weapon costs 300 at level 0
// and nothing at the other levels (level 1 is the prop's free shot).
namespace WeaponTable {

constexpr int KIND_COUNT = 5;
constexpr int LEVEL_COUNT = 5;
constexpr int SUPER_KIND = 4;

// Power of a net = factor of its kind x cost of its kind and level.
constexpr float POWER_FACTOR[KIND_COUNT] = {0.8f, 0.35f, 1.15f, 0.72f, 2.0f};

// 0 for a kind or level outside the table.
[[nodiscard]] constexpr int32_t cost(int kind, int level) {
    if (kind < 0 || kind >= KIND_COUNT || level < 0 || level >= LEVEL_COUNT) return 0;
    if (kind == SUPER_KIND) return level == 0 ? 300 : 0;
    return (kind + 1) * (level + 1);
}

[[nodiscard]] constexpr float netPower(int kind, int level) {
    if (kind < 0 || kind >= KIND_COUNT) return 0.0f;
    return POWER_FACTOR[kind] * static_cast<float>(cost(kind, level));
}

}  // namespace WeaponTable
