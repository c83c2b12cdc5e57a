/*
 * Swaps an animator's clips for randomly picked variants when the component awakes. Awake takes or
 * builds an override controller, records parameters and clips for the getters, sets the overrides
 * and installs the controller last. Without an animator, or with no controller on either side, it
 * stops early and those lists stay empty.
 */
#include "game/presentation/effects/AnimationOverrideHandler.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/storage/Log.h"

namespace Game {

void AnimationOverrideHandler::Awake() {
    Engine::Animator* a = GetComponent<Engine::Animator>();
    if (!a) {
        Engine::Log::Error("Animator component is null");
        return;
    }
    animator = a;
    Engine::AnimatorControllerPtr base = a->Controller();
    if (!animatorOverrideController) {
        if (!base) return;
        animatorOverrideController = std::make_shared<Engine::AnimatorOverrideController>(base);
    }
    if (!base) base = animatorOverrideController->Base();

    // The engine's animator has one layer.
    animatorLayerCount = 1;
    animatorLayerNames = {"Base Layer"};
    animatorParameterNames.clear();
    if (base)
        for (const auto& p : base->Parameters()) animatorParameterNames.push_back(p.name);
    animatorParameterCount = static_cast<int>(animatorParameterNames.size());
    // Taken before the controller is replaced; with no current clip, layer 0 gets no entry.
    if (Engine::AnimationClipPtr current = a->GetCurrentClip()) animatorClipInfoDict[0] = {current->Name()};
    animationClips = animatorOverrideController->OriginalClips();

    for (const Engine::AnimationClipPtr& clip : animationClips) {
        if (!clip) continue;
        for (const AnimationMember& member : animationMembers) {
            if (member.animationClips.empty() || !member.animationClips.front()) continue;
            if (member.animationClips.front()->Name() != clip->Name()) continue;
            // The pick has to stay below the size: three entries allow 0 to 2.
            const int32_t pick = Engine::Random::Range(0, static_cast<int32_t>(member.animationClips.size()));
            animatorOverrideController->SetOverride(clip->Name(),
                                                    member.animationClips[static_cast<size_t>(pick)]);
            // The first matching member decides; a later match would draw again and overwrite its
            // choice.
            break;
        }
    }
    a->SetController(animatorOverrideController);
}

}  // namespace Game
