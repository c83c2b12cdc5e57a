/*
 * Maps original clip names to replacements; null is never stored, so a found entry always holds a
 * clip.
 */
#include "engine/anim/AnimatorOverrideController.h"

namespace Engine {

void AnimatorOverrideController::SetOverride(const std::string& originalClipName, AnimationClipPtr clip) {
    if (!clip) {
        overrides.erase(originalClipName);
        return;
    }
    overrides[originalClipName] = std::move(clip);
}

AnimationClipPtr AnimatorOverrideController::GetOverride(const std::string& originalClipName) const {
    auto it = overrides.find(originalClipName);
    return it == overrides.end() ? nullptr : it->second;
}

AnimationClipPtr AnimatorOverrideController::Resolve(const AnimationClipPtr& original) const {
    // Returns before Name() would be called on a null clip.
    if (!original || overrides.empty()) return original;
    // Looks up once: with A to B and B to C, A gives B.
    auto it = overrides.find(original->Name());
    return it == overrides.end() ? original : it->second;
}

}  // namespace Engine
