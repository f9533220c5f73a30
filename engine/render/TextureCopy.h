#pragma once

namespace engine {

// A device's own copy of a texture's pixels (the compositor's premultiplied surface, an SDL
// texture). The texture owns it, so destroying the copy frees whatever the device made; each
// device knows its own kind and casts back to it.
class TextureCopy {
public:
    TextureCopy() = default;
    virtual ~TextureCopy();
    TextureCopy(const TextureCopy&) = delete;
    TextureCopy& operator=(const TextureCopy&) = delete;
};

}  // namespace engine
