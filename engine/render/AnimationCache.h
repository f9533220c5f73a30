#pragma once

#include "engine/base/RefPtr.h"

#include <map>
#include <string>

namespace engine {

class Animation;

// Frame animations shared by name.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();
    ~AnimationCache();

    void addAnimation(Animation* animation, const std::string& name);
    // Null when no animation has that name.
    [[nodiscard]] Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);

private:
    std::map<std::string, RefPtr<Animation>> animations;
};

}  // namespace engine
