#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class GameObject;
namespace Ui {
class Button;
class Image;
class Label;
}  // namespace Ui
}  // namespace Engine

namespace Game {

class CosmeticData;
class Level;

// Notes the reward item of the level just won. In development builds key A opens a progress panel
// (LevelEndRewardContainer) to try the fill by hand; release builds have no such panel.
class LevelEndRewardManager final : public Engine::Component {
public:
    int32_t InstanceID = 0;
    bool IsInit = false;
    void FireOnLevelEnd();
    const CosmeticData* TargetCosmeticData() const { return targetCosmeticData; }

protected:
    void Start() override;
    void Update() override;

private:
    void Follow(Level* level);
    const CosmeticData* targetCosmeticData = nullptr;
    Engine::Ref<Level> followed;
    Engine::ScopedConnection winLink;
    float sinceStart = 0;
};

#if !defined(NDEBUG)
// The development panel: the saved percentage counting up by a level's share.
class LevelEndRewardContainer final : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Image> fillImage;
    Engine::Ref<Engine::Ui::Label> progressText;
    Engine::Ref<Engine::Ui::Button> rewardedButton;
    Engine::Ref<Engine::Ui::Button> noThanksButton;
    int32_t levelProgress = 25;
    Engine::Event<> OnRewardSuccess;
    Engine::Event<> OnRewardFail;

    void Initialize();
    void FireOnRewardSuccess() { OnRewardSuccess.Invoke(); }
    void FireOnRewardFail() { OnRewardFail.Invoke(); }
    int32_t SavedProgress() const { return savedProgress; }

protected:
    void OnDisable() override;

private:
    int32_t savedProgress = 0;
    Engine::Tween fillTween;
    Engine::DelayedCall delay;
};
#endif

}  // namespace Game
