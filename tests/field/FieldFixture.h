#pragma once

#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include "engine/base/Size.h"

#include <memory>

class AnimalItem;
class GameMainLayer;

// A headless director on the manual clock with a fresh player record, the generated sheets of
// a hunt, and bird frames of known sizes (kind k is 40 + 4k wide and 30 + 2k high) in place of
// the drawn ones, so hit boxes are exact.
class FieldTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] static engine::Size birdSize(int kind);
    // A picture (from memory when no file of that name exists) and a frame of that size.
    static void registerPicture(const char* name, int width, int height);
    static void registerFrame(const char* name, int width, int height);

    // A bird in the running scene (so its actions and timers run), placed and moving.
    AnimalItem* addBird(int kind, float x, float y, int way, float angle, float speed);
    // The shared hunting scene running, and its field.
    GameMainLayer* runField();
    // The field with no birds, its tick driven by hand (actions and timers still run with the
    // frames) and its count at the limit, so nothing spawns unless a test lowers it.
    GameMainLayer* runQuietField();
    // A bird on the field's list, counted.
    static AnimalItem* putBird(GameMainLayer* field, int kind, float x, float y, int way, float angle, float speed);
    // Takes every bird off the field, also those still waiting to join.
    static void clearBirds(GameMainLayer* field);

private:
    std::unique_ptr<SettingsSandbox> sandbox;
};
