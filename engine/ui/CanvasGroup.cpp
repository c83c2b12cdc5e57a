/*
 * Walks up from an object, multiplying the alphas and and-ing the flags of the enabled groups it
 * meets.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Engine::Ui {

GroupState GroupStateOf(const GameObject& go) {
    GroupState s;
    for (const GameObject* o = &go; o; o = o->ParentObject()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // Tested last, so this group itself still counts.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace Engine::Ui
