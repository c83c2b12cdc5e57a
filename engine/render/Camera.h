#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/CameraRay.h"

namespace Engine {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

// Looks along its transform's forward (+Z) with up +Y; scale is ignored.
//
// Screen points are in pixels of the whole screen (Screen::Width/Height) with the origin at the
// bottom-left corner and y up, the game's one screen convention (the input module converts the
// platform's top-left pointer positions to it on arrival), and z is the distance in front of the
// camera along its forward, in world units. `rect` is the normalised part of the screen the camera
// draws to (x, y, width, height), also measured from the bottom-left.
class Camera final : public Component {
public:
    Camera() = default;
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float depth = 0;                // cameras draw in ascending depth
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    // Pixel size of the camera's part of the screen, and its width / height.
    float PixelWidth() const;
    float PixelHeight() const;
    float Aspect() const;

    // Pixels of the camera's height that a length `worldSize` spans at `depth` in front of it
    // (along its forward); nearer than the near plane counts as at the near plane.
    float PixelsCovered(float worldSize, float depth) const;

    Mat4 ProjectionMatrix() const;     // GL clip space
    Mat4 WorldToCameraMatrix() const;  // the view matrix, GL eye space (looking down -Z)
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // Viewport points are 0..1 across the camera's rect, bottom-left origin, z as above.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    CameraRay ScreenPointToRay(const Vec2& screen) const;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* Main();
    // Enabled cameras in drawing order (depth, then enable order).
    static std::vector<Camera*> AllByDepth();

    int32_t& RegistrySlot() { return registrySlot; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera space here is the transform's own frame: x right, y up, z forward.
    Vec3 ViewportToCameraSpace(const Vec3& viewport) const;
    int32_t registrySlot = -1;
    int32_t enableOrder = 0;
    // Drawing order: by depth, then the order the cameras were enabled in.
    static bool DrawsBefore(const Camera* a, const Camera* b);
};

}  // namespace Engine
