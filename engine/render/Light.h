#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace Engine {

// The scene's directional light: it shines along its transform's forward. The renderer uses the
// first enabled one; with none, RenderSettings' default light stands in.
class Light final : public Component {
public:
    Light() = default;
    Light(Color c, float i) : color(c), intensity(i) {}
    ~Light() override;

    Color color = Colors::White;
    float intensity = 1.0f;

    Vec3 Direction() const;
    static Light* Main();

    int32_t& RegistrySlot() { return registrySlot; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t registrySlot = -1;
};

}  // namespace Engine
