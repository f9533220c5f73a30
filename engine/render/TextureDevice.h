#pragma once

namespace engine {

class Texture2D;

// Something that keeps its own copy of textures (an SDL renderer's texture objects). A texture
// tells each device that copied it when it dies; a device tells its textures when it closes.
class TextureDevice {
public:
    virtual ~TextureDevice() = default;
    // The texture is being destroyed: free the device copy `handle` made from it.
    virtual void releaseTextureHandle(Texture2D* texture, void* handle) = 0;
};

}  // namespace engine
