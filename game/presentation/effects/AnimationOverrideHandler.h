#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Game {

// A clip and its variants: entry 0 is the clip replaced, every entry (itself too) is a variant.
struct AnimationMember {
    std::string name;
    std::vector<Engine::AnimationClipPtr> animationClips;
};

// Gives the animator beside it a random variant of each clip, chosen once at creation, so a crowd
// of the same animated object does not move in step.
class AnimationOverrideHandler final : public Engine::Component {
public:
    std::vector<AnimationMember> animationMembers;
    // The override controller to fill; one over the animator's controller is made when unset.
    Engine::AnimatorOverrideControllerPtr animatorOverrideController;

    const std::vector<std::string>& AnimatorLayerNames() const { return animatorLayerNames; }
    const std::vector<std::string>& AnimatorParameterNames() const { return animatorParameterNames; }
    const std::vector<Engine::AnimationClipPtr>& AnimationClips() const { return animationClips; }
    int AnimatorLayerCount() const { return animatorLayerCount; }
    int AnimatorParameterCount() const { return animatorParameterCount; }
    const std::map<int, std::vector<std::string>>& AnimatorClipInfo() const { return animatorClipInfoDict; }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Animator> animator;
    int animatorLayerCount = 0;
    int animatorParameterCount = 0;
    std::map<int, std::vector<std::string>> animatorClipInfoDict;  // layer -> clips playing now
    std::vector<std::string> animatorLayerNames;
    std::vector<std::string> animatorParameterNames;
    std::vector<Engine::AnimationClipPtr> animationClips;
};

}  // namespace Game
