#pragma once

namespace engine {

class Texture2D;

// Something that keeps its own copy of textures (an SDL renderer's texture objects, the CPU
// compositor's surfaces). The copies belong to the textures; a texture tells each device that
// copied it when it dies, and a device drops its copies when it closes.
class TextureDevice {
public:
    virtual ~TextureDevice() = default;
    // The texture is being destroyed, its copy with it: forget the texture.
    virtual void textureDestroyed(Texture2D* texture) = 0;
};

}  // namespace engine
