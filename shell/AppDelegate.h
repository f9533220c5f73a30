#pragma once

#include "shell/GameLogic.h"

#include <optional>
#include <string>

// The game's start-up and its answers to the application going to the background and coming
// back. One per process, living for the whole run.
class AppDelegate {
public:
    // The start-up: design size and fill policy, frame interval, the game's hooks
    // (installGameHooks), the prompt presenter of the record, the background and foreground
    // hooks, then the first scene.
    bool applicationDidFinishLaunching();
    // Stops the frame loop and saves the player record. Sound is not touched.
    static void applicationDidEnterBackground();
    // Starts the frame loop again; nothing is reloaded.
    static void applicationWillEnterForeground();

    // A developer start straight into a screen instead of the splash: the menu and the room
    // selection directly, the hunt and the tutorial through the loading screen (the tutorial
    // returning to the menu). Unset: the splash, then the menu.
    void setStartScene(std::optional<SCENE_ID> id) { startScene = id; }
    // "menu", "room", "game", "tutorial"; nothing for any other text.
    [[nodiscard]] static std::optional<SCENE_ID> sceneFromName(const std::string& name);

    // Where the remote configuration document is fetched from at start; empty: not fetched,
    // so the document's defaults hold for the run.
    void setConfigUrl(std::string url) { configUrl = std::move(url); }
    // Started right after the record is loaded: the configuration manager with the channel, the request and the
    // reward callback; the bridge's channel switches read its channel section from then on.
    void startRemoteConfiguration() const;
    // At shutdown, after the scenes are gone: the configuration manager and the house-ad
    // singletons, and the bridge's links to them.
    static void releaseRemoteConfiguration();
    // The links between the game's folders that run against their order, made here from above:
    // the screens' layers and the hunting scene for the scene switcher, the hunt's bars, the
    // record the loading screen reads, the top bar's screenshot panel, the bottom bar's shop,
    // the task card's egg game and coin shower, and the rewarded video's payment. Part of the
    // start-up; a harness that builds screens without it calls this first.
    static void installGameHooks();

private:
    std::optional<SCENE_ID> startScene;
    std::string configUrl;
};

// Pays a review or share reward handed over by the remote configuration manager: adds the
// gold, saves the record and shows the touch-to-close message over the current screen.
void extraRewardCallback(int amount);
