#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Draws a mesh with one material per submesh. The slot array is handed out by value: to change one
// slot, read Materials(), replace the element and give the vector back with SetMaterials, as the
// game's remote material overrides do. Renderers sharing a mesh and a material draw in one call.
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material);
    ~MeshRenderer() override;

    const MeshPtr& GetMesh() const { return mesh; }
    void SetMesh(MeshPtr m) { mesh = std::move(m); }

    std::vector<MaterialPtr> Materials() const { return materials; }
    void SetMaterials(std::vector<MaterialPtr> slots) { materials = std::move(slots); }
    // Slot 0; setting it keeps any further slots.
    MaterialPtr SharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    void SetSharedMaterial(MaterialPtr m);
    int MaterialCount() const { return static_cast<int>(materials.size()); }
    const MaterialPtr& MaterialAt(int slot) const;

    // A tint for this renderer only, multiplied with the material colour; it does not break batching.
    Color InstanceColor() const { return instanceColor; }
    void SetInstanceColor(const Color& c) { instanceColor = c; }

    // There are no shadows in this renderer; the switch exists for authoring parity and stays off.
    bool castShadows = false;
    bool receiveShadows = false;

    int32_t& RegistrySlot() { return registrySlot; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MeshPtr mesh;
    std::vector<MaterialPtr> materials;
    Color instanceColor = Colors::White;
    int32_t registrySlot = -1;
};

}  // namespace Engine
