#pragma once

#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Component.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace Game {

// Sits on the real camera beside its Camera and CameraBrain. The brain is driven here, after every
// LateUpdate of the frame (whatever the order objects were made in, the ball and its camera target
// have moved by then), and the lens it chose is copied into the Camera for the renderer. The brain
// already rolls the view by the lens's dutch, so only the numbers are copied.
class MainCameraDriver : public Engine::Component {
public:
    Engine::CameraBrain* Brain() const { return brain.Get(); }
    Engine::Camera* TargetCamera() const { return camera.Get(); }

    // Moves the view for this frame and copies the lens; the render phase calls it.
    void Drive(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::CameraBrain> brain;
    Engine::Ref<Engine::Camera> camera;
};

// Drives every enabled MainCameraDriver at the start of the render phase, before the interface and
// the renderer read the cameras.
class MainCameraDriveSystem final : public Engine::FrameSystem {
public:
    static constexpr int SystemOrder = -2000;
    int Order() const override { return SystemOrder; }
    void OnRender() override;
    void Add(MainCameraDriver* driver);
    void Remove(MainCameraDriver* driver);

private:
    std::vector<MainCameraDriver*> drivers;
    // The room of the list each frame walks, kept so a frame asks nothing of the heap.
    std::vector<MainCameraDriver*> spareSnapshot;
};

}  // namespace Game
