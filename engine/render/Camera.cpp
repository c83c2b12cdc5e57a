/*
 * Converts between world, viewport and screen coordinates for a camera, builds its projection and
 * view matrices, and decides which enabled cameras draw and in what order. The conversions go
 * through the camera's own frame, where z is the distance ahead: screen points first become
 * fractions of the camera's rect, then offsets in that frame, then world positions. Enabling a
 * camera enters it in a shared registry and disabling or destroying it takes it out; Main and
 * AllByDepth read that registry.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

namespace {
int32_t enableCounter = 0;

// Leaves out the transform's scale, so distances in camera space equal world distances and the
// inverse always exists for a valid rotation.
Mat4 CameraPlacement(const Transform& t) {
    return glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(glm::normalize(t.Rotation()));
}
}  // namespace

Camera::~Camera() {
    // Main and AllByDepth dereference the registered pointers, so none may outlive its camera.
    RenderRegistry<Camera>::Remove(this, registrySlot);
}

void Camera::OnEnable() {
    // Renewed on each enable: a camera switched off and on again moves behind the others of equal
    // depth.
    enableOrder = enableCounter++;
    RenderRegistry<Camera>::Add(this, registrySlot);
}
void Camera::OnDisable() {
    RenderRegistry<Camera>::Remove(this, registrySlot);
}

float Camera::PixelWidth() const {
    // At least one pixel, even for an empty rect, because Aspect and the screen conversions divide
    // by these sizes.
    return std::max(1.0f, rect.z * static_cast<float>(Screen::Width()));
}
float Camera::PixelHeight() const {
    return std::max(1.0f, rect.w * static_cast<float>(Screen::Height()));
}
float Camera::Aspect() const {
    return PixelWidth() / PixelHeight();
}

// With a 60 degree view 1080 pixels high, one unit at depth 10 covers 1080 / (2 * 10 * 0.577),
// about 94 pixels. Orthographic views ignore depth: size 5 gives 108.
float Camera::PixelsCovered(float worldSize, float depth) const {
    if (orthographic) return worldSize * PixelHeight() / (2.0f * std::max(orthographicSize, 1e-6f));
    const float d = std::max(depth, std::max(nearClipPlane, 1e-5f));
    const float t = std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * Deg2Rad * 0.5f);
    return worldSize * PixelHeight() / (2.0f * d * t);
}

Mat4 Camera::ProjectionMatrix() const {
    const float n = std::max(nearClipPlane, 1e-5f);
    // Keeps far beyond near, since both projections divide by their difference.
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * Aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(fieldOfView * Deg2Rad, Aspect(), n, f);
}

Mat4 Camera::WorldToCameraMatrix() const {
    // Our cameras look along +Z; GL's eye space looks along -Z, hence the mirror in z.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(CameraPlacement(GetTransform()));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec3 local = Vec3(glm::inverse(CameraPlacement(GetTransform())) * Vec4(world, 1.0f));
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * Aspect());
        ny = local.y / orthographicSize;
    } else {
        const float t = std::tan(fieldOfView * Deg2Rad * 0.5f);
        // Points behind the camera mirror through it, as projections do; callers check z.
        const float z = local.z != 0 ? local.z : 1e-6f;
        nx = local.x / (z * t * Aspect());
        ny = local.y / (z * t);
    }
    return Vec3(nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, local.z);
}

// Undoes the projection for a known distance. With a 90 degree view and aspect 2, viewport (1,
// 0.5, 10) gives (20, 0, 10). In perspective, z = 0 collapses every point onto the camera's
// position.
Vec3 Camera::ViewportToCameraSpace(const Vec3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    if (orthographic) return Vec3(nx * orthographicSize * Aspect(), ny * orthographicSize, viewport.z);
    const float t = std::tan(fieldOfView * Deg2Rad * 0.5f);
    return Vec3(nx * viewport.z * t * Aspect(), ny * viewport.z * t, viewport.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    return Vec3(CameraPlacement(GetTransform()) * Vec4(ViewportToCameraSpace(viewport), 1.0f));
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
    // A rect of (0.5, 0, 0.5, 1) on a 1920 pixel wide screen puts viewport x 0.5 at 960 + 480 =
    // 1440.
    return Vec3(rect.x * sw + v.x * PixelWidth(), rect.y * sh + v.y * PixelHeight(), v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
    const Vec3 v((screen.x - rect.x * sw) / PixelWidth(), (screen.y - rect.y * sh) / PixelHeight(), screen.z);
    return ViewportToWorldPoint(v);
}

CameraRay Camera::ScreenPointToRay(const Vec2& screen) const {
    const float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
    const float vx = (screen.x - rect.x * sw) / PixelWidth(), vy = (screen.y - rect.y * sh) / PixelHeight();
    const Mat4 placement = CameraPlacement(GetTransform());
    CameraRay ray;
    if (orthographic) {
        ray.origin = Vec3(placement * Vec4(ViewportToCameraSpace(Vec3(vx, vy, nearClipPlane)), 1.0f));
        // The zero w keeps the camera's position out of the direction.
        ray.direction = glm::normalize(Vec3(placement * Vec4(0, 0, 1, 0)));
    } else {
        // Any positive depth gives the same direction. The normalised z is the depth gained per
        // unit along the ray, so at 0.8 a near plane of 0.3 is reached after 0.375 units.
        const Vec3 local = ViewportToCameraSpace(Vec3(vx, vy, 1.0f));
        const Vec3 dir = glm::normalize(Vec3(placement * Vec4(local, 0.0f)));
        ray.direction = dir;
        // Start on the near plane, where the visible world begins.
        ray.origin = GetTransform().Position() + dir * (nearClipPlane / glm::normalize(local).z);
    }
    return ray;
}

bool Camera::DrawsBefore(const Camera* a, const Camera* b) {
    // The tie-break matters because std::sort does not preserve the order of equal elements.
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->enableOrder < b->enableOrder;
}

Camera* Camera::Main() {
    // Asked for every frame by the camera's drivers: pick the first in drawing order without
    // building and sorting a list.
    Camera* first = nullptr;
    // Kept apart from `first`, so a tagged camera wins even when an untagged one draws earlier.
    Camera* tagged = nullptr;
    for (Camera* c : RenderRegistry<Camera>::Items()) {
        if (!first || DrawsBefore(c, first)) first = c;
        if (c->GetGameObject().CompareTag("MainCamera") && (!tagged || DrawsBefore(c, tagged))) tagged = c;
    }
    return tagged ? tagged : first;
}

std::vector<Camera*> Camera::AllByDepth() {
    // Sorts a copy, leaving the registry's own order alone.
    std::vector<Camera*> out = RenderRegistry<Camera>::Items();
    std::sort(out.begin(), out.end(), DrawsBefore);
    return out;
}

}  // namespace Engine
