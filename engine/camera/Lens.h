#pragma once

namespace Engine {

// What a camera sees through, as plain data the renderer reads from CameraBrain::CurrentLens().
// fieldOfView is vertical, in degrees; orthographicSize is half the view's height in world units.
// dutch is a roll about the view direction in degrees; the brain has already applied it to the
// rotation it writes into its Transform, so a renderer must not roll the view again.
struct Lens {
    float fieldOfView = 60.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float dutch = 0.0f;

    // Numbers blend linearly; the projection kind switches half way.
    static Lens Lerp(const Lens& a, const Lens& b, float t);
};

}  // namespace Engine
