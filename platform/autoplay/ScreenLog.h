#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace platform {

// The screens the bot has passed, in order, each once per visit, and when the screen in front
// may next be touched (a person looks before touching). Screens are told apart by their place
// in the list: a new scene may reuse an old one's address.
class ScreenLog {
public:
    // True when the scene is not the one seen last frame: a new visit is written down.
    bool note(const engine::Scene* scene, int64_t now);
    // "splash", "menu", "loading", "tutorial", "room", "game" or "other".
    [[nodiscard]] static const char* nameOf(const engine::Scene* scene);

    [[nodiscard]] const std::vector<std::string>& getNames() const { return names; }
    // Visits so far; the number of the visit in front is this.
    [[nodiscard]] size_t getVisits() const { return names.size(); }
    [[nodiscard]] bool hasSeen(const char* name) const;
    // "splash 0.0s > menu 1.0s" (seconds from the first), or "none".
    [[nodiscard]] std::string describe() const;

    [[nodiscard]] int64_t getActionAt() const { return actionAt; }
    void setActionAt(int64_t at) { actionAt = at; }

private:
    std::vector<std::string> names;
    std::vector<int64_t> enteredMs;
    const engine::Scene* last = nullptr;
    int64_t actionAt = 0;
};

}  // namespace platform
