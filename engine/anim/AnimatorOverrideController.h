#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace Engine {

// A controller's state machine with some clips swapped for variants: each override names the
// original clip it replaces. Overrides may change while an animator uses it; the playing state picks
// up its new clip at the next step and keeps its time.
class AnimatorOverrideController {
public:
    explicit AnimatorOverrideController(AnimatorControllerPtr base) : base(std::move(base)) {}

    const AnimatorControllerPtr& Base() const { return base; }

    // An empty clip removes the override.
    void SetOverride(const std::string& originalClipName, AnimationClipPtr clip);
    AnimationClipPtr GetOverride(const std::string& originalClipName) const;
    // The clip to play in place of `original` (itself when not overridden).
    AnimationClipPtr Resolve(const AnimationClipPtr& original) const;
    // The base controller's clips (the originals that can be overridden).
    std::vector<AnimationClipPtr> OriginalClips() const {
        return base ? base->Clips() : std::vector<AnimationClipPtr>{};
    }
    size_t OverrideCount() const { return overrides.size(); }

private:
    AnimatorControllerPtr base;
    std::unordered_map<std::string, AnimationClipPtr> overrides;
};

using AnimatorOverrideControllerPtr = std::shared_ptr<AnimatorOverrideController>;

}  // namespace Engine
