#pragma once

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplinePositioner.h"
#include "game/bonus/BonusEndPodium.h"

namespace Game {

class BonusPlayerDetection;

// The end of the bonus section: a finish gate in the default variant, one of the podiums (chosen by
// how many sections have been completed) in the alternative one.
class BonusEnd : public Engine::Component {
public:
    Engine::Ref<Engine::SplinePositioner> splinePositioner;
    Engine::Ref<BonusPlayerDetection> playerDetection;
    std::vector<Engine::Ref<Engine::ParticleSystem>> highScoreParticleList;
    Engine::Ref<Engine::GameObject> defaultObject;
    std::vector<Engine::Ref<BonusEndPodium>> alternativeObjectList;
    std::vector<Engine::Ref<Engine::MeshRenderer>> alternativeBonusEndRendererList;

    Engine::Event<BonusEnd&> OnBonusEndEnter;

    BonusEndPodium* ActivePodium() const { return activePodium.Get(); }

    void Initialize(float distance, Engine::SplineComputer& splineComputer, bool isDefault,
                    const Engine::Color& color);
    void PlayHighScoreParticle();
    void BonusEndEnter(bool atPlayerFront);

    // Which podium a save with this many completed sections shows; a negative count (a damaged save)
    // reads as none completed. -1 when there is no podium.
    static int PodiumIndex(int levelEndCompleteCount, int podiumCount);

private:
    Engine::Ref<BonusEndPodium> activePodium;
    Engine::ScopedConnection enterLink;
    bool subscribed = false;
    bool entered = false;
};

}  // namespace Game
