#include "engine/render/TextureCopy.h"

namespace engine {

// Defined here so the type's run-time information lives in one object file.
TextureCopy::~TextureCopy() = default;

}  // namespace engine
