#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"

namespace Engine {
class Transform;
}

namespace VantorCore {

// Pops short texts over the interface ("Great!", "+5 sec") that grow in, fade and go away. The
// labels are made from prefab templates and destroyed by the routine that shows them.
class FloatingTextManager : public Engine::Component {
public:
    // The latest created manager; null when there is none.
    static FloatingTextManager* Instance();

    // Grows the text in under `parent`, fades it over the last quarter of `duration` and destroys
    // it. Time runs `fadeSpeed` times as fast. The start position and scale-fade flag are kept for
    // callers written against them; the template decides where the text appears.
    void PlayFloatingText(const std::string& text, float duration, Engine::Vec3 startLocalPos,
                          Engine::Transform* parent, bool scaleFade, float fadeSpeed);
    // Grows the text in at `startParent`, then flies it into `targetParent` while it shrinks and
    // fades; the target pulses (the progress timer) as it arrives.
    void PlayComboText(int value, const std::string& text, float duration, Engine::Transform* startParent,
                       Engine::Transform* targetParent, float fadeSpeed);

    // Prefab names of the templates.
    std::string floatingCanvasTemplate = "UI/FloatingCanvas";
    std::string textTemplate = "UI/FloatingText";
    std::string comboTextTemplate = "UI/ComboText";
    Engine::Curve textCurve = DefaultTextCurve();
    Engine::Curve returnBackCurve = Engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    static Engine::Curve DefaultTextCurve();

protected:
    void Awake() override;

private:
    Engine::Routine FloatingTextRoutine(std::string text, float duration, Engine::Ref<Engine::Transform> parent,
                                        float fadeSpeed);
    Engine::Routine ComboTextRoutine(std::string text, float duration, Engine::Ref<Engine::Transform> startParent,
                                     Engine::Ref<Engine::Transform> targetParent, float fadeSpeed);
};

}  // namespace VantorCore
