/*
 * Keeps the history of scene changes as two parallel lists, names and entry times, which grow
 * together so that one index serves both.
 */
#include "platform/autoplay/ScreenLog.h"

#include "ccgamelibs/QMTools.h"
#include "field/GameScene.h"
#include "shell/LoadingScene.h"
#include "shell/MenuScene.h"
#include "shell/RoomSelectScene.h"
#include "shell/SplashScene.h"
#include "shell/TutorialsScene.h"

#include <algorithm>

namespace platform {

bool ScreenLog::note(const engine::Scene* scene, int64_t now) {
    // Comparing with the last scene lets this run every frame without adding entries. A null scene
    // before the first visit adds nothing either, as last starts out null.
    if (scene == last) return false;
    last = scene;
    names.emplace_back(nameOf(scene));
    enteredMs.push_back(now);
    return true;
}

const char* ScreenLog::nameOf(const engine::Scene* scene) {
    if (dynamic_cast<const SplashScene*>(scene)) return "splash";
    if (dynamic_cast<const MenuScene*>(scene)) return "menu";
    if (dynamic_cast<const LoadingScene*>(scene)) return "loading";
    if (dynamic_cast<const TutorialsScene*>(scene)) return "tutorial";
    if (dynamic_cast<const RoomSelectScene*>(scene)) return "room";
    if (dynamic_cast<const GameScene*>(scene)) return "game";
    return "other";
}

bool ScreenLog::hasSeen(const char* name) const { return std::find(names.begin(), names.end(), name) != names.end(); }

std::string ScreenLog::describe() const {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        // Times count from the first entry: entries at 5000 and 6500 ms print as 0.0s and 1.5s.
        const double seconds = static_cast<double>(enteredMs[i] - enteredMs[0]) / 1000.0;
        text += (i == 0 ? "" : " > ") + names[i] + QMTools::getFormattedString(" %.1fs", seconds);
    }
    return text.empty() ? "none" : text;
}

}  // namespace platform
