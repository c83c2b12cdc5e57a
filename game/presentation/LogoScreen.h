#pragma once

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace VantorCore {

// The studio logo: shown for a moment, then the scene after this one in the build order.
class LogoScreen : public Engine::Component {
public:
    float delayTime = 2.0f;

protected:
    void Start() override;

private:
    Engine::Routine ShowThenLoadNext();
};

}  // namespace VantorCore
