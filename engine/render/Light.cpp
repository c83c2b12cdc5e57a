/*
 * Keeps enabled lights in a registry shared by the type, whose front entry Main returns, so the
 * order of that list decides which light counts.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

Light::~Light() {
    RenderRegistry<Light>::Remove(this, registrySlot);
}
Vec3 Light::Direction() const {
    return GetTransform().Forward();
}
Light* Light::Main() {
    auto& items = RenderRegistry<Light>::Items();
    return items.empty() ? nullptr : items.front();
}
void Light::OnEnable() {
    RenderRegistry<Light>::Add(this, registrySlot);
}
void Light::OnDisable() {
    RenderRegistry<Light>::Remove(this, registrySlot);
}

}  // namespace Engine
