/*
 * Holds a mesh and its material slots, and adds itself to the type's registry when enabled and
 * leaves it when disabled or destroyed.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace Engine {

MeshRenderer::MeshRenderer(MeshPtr m, MaterialPtr material) : mesh(std::move(m)) {
    // A null material adds no slot, leaving the count at 0.
    if (material) materials.push_back(std::move(material));
}

MeshRenderer::~MeshRenderer() {
    RenderRegistry<MeshRenderer>::Remove(this, registrySlot);
}

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

const MaterialPtr& MeshRenderer::MaterialAt(int slot) const {
    // The result is a reference, so a bad slot needs a null pointer that outlives the call.
    static const MaterialPtr none;
    if (slot < 0 || slot >= static_cast<int>(materials.size())) return none;
    return materials[static_cast<size_t>(slot)];
}

void MeshRenderer::OnEnable() {
    RenderRegistry<MeshRenderer>::Add(this, registrySlot);
}
void MeshRenderer::OnDisable() {
    RenderRegistry<MeshRenderer>::Remove(this, registrySlot);
}

}  // namespace Engine
