/*
 * Remembers which cosmetic item belongs to the level just won and, in debug builds, can put up a
 * trial panel for the reward progress. Update looks for a level while none is followed, and Follow
 * links that level's win to FireOnLevelEnd, which stores the item. The debug part of Update builds
 * the panel on a key press, fills in the container's references and then calls Initialize, which
 * animates the bar and releases the buttons in turn.
 */
#include "game/ads/LevelEndRewardManager.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/IGameFlow.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/level/Level.h"
#include "game/level/ServiceLookup.h"
#include "game/presentation/ShellPalette.h"
#include "game/presentation/ShellWidgets.h"

namespace Game {

// IsInit keeps the first InstanceID if Start is called again.
void LevelEndRewardManager::Start() {
    if (IsInit) return;
    InstanceID = GetGameObject().GetInstanceID();
    IsInit = true;
}

// Passing null is allowed: it clears the followed level and stores an empty connection in place of
// the win link.
void LevelEndRewardManager::Follow(Level* level) {
    followed = level;
    winLink = level ? level->OnWinAction.Connect([this] { FireOnLevelEnd(); }) : Engine::Connection{};
}

// The cosmetic manager is looked up at each win and not kept. Without one the target becomes null,
// so an item from an earlier win does not linger.
void LevelEndRewardManager::FireOnLevelEnd() {
    const CosmeticManager* cosmetics = FindService<CosmeticManager>();
    targetCosmeticData = cosmetics ? cosmetics->GetEndRewardCosmeticData() : nullptr;
}

void LevelEndRewardManager::Update() {
    // Each level is a new Level object; the note follows whichever is current, a moment after it is up.
    sinceStart += Engine::Time::DeltaTime();
    // Searched for only while no level is followed: a level gone reads as none.
    if (sinceStart >= 0.1f && !followed)
        if (Level* level = FindService<Level>()) Follow(level);
#if !defined(NDEBUG)
    // Debug builds only: the "a" key puts up the trial panel. The rest of the method runs just on
    // the frame of the key press, so ordinary per-frame work belongs above this point.
    Engine::InputSystem* input = Engine::World::Current().GetSystem<Engine::InputSystem>();
    if (!input || !input->GetKeyDown("a")) return;
    using namespace ShellWidgets;
    namespace P = ShellPalette;
    Engine::GameObject* panel =
        Element("LevelEndRewardContainer", &GetGameObject(), Center, Engine::Vec2(700, 420));
    Rounded(*panel, 40.0f, P::Paper);
    auto* container = panel->AddComponent<LevelEndRewardContainer>();
    Engine::GameObject* bar = Element("Bar", panel, Top, Engine::Vec2(600, 60), Engine::Vec2(0, 60));
    Rounded(*bar, 30.0f, P::PaperShade);
    Engine::Ui::Image* fill = Fill(*Stretched("Fill", bar), P::Green);
    fill->type = Engine::Ui::Image::Type::Filled;
    container->fillImage = fill;
    container->progressText = DynamicText(
        *Element("Progress", panel, Top, Engine::Vec2(600, 80), Engine::Vec2(0, 140)), "%", 60.0f, P::Ink);
    container->rewardedButton = PillButton("Rewarded", panel, Bottom, Engine::Vec2(300, 110),
                                           Engine::Vec2(-160, -30), P::Orange, P::OrangeDeep, "CLAIM", 50.0f);
    container->noThanksButton = PillButton("NoThanks", panel, Bottom, Engine::Vec2(300, 110),
                                           Engine::Vec2(160, -30), P::InkSoft, P::Ink, "NO THANKS", 44.0f);
    // Comes last because Initialize reads the four references set above; one that is still empty
    // is skipped there without a message.
    container->Initialize();
#endif
}

#if !defined(NDEBUG)
namespace {
// The sign goes in front and the value is rounded: 37.6 gives "%38", while 0.4 rounds to zero and
// gives a bare "%".
std::string Percent(float value) {
    // "###": no digits for zero.
    const int v = static_cast<int>(std::nearbyint(value));
    return "%" + (v == 0 ? std::string() : std::to_string(v));
}
}  // namespace

// Shows the saved progress at once, then runs bar and label to the target over one second. With 40
// saved and a levelProgress of 25, the fill goes from 0.4 to 0.65 and the label from "%40" to
// "%65". The reward button wakes when the tween ends, and the refusal button appears three seconds
// later.
void LevelEndRewardContainer::Initialize() {
    IGameFlow* game = IGameFlow::Find();
    const ActiveSaveData* save = game ? game->ActiveSaveData() : nullptr;
    savedProgress = save ? save->levelEndRewardProgress : 0;
    const int32_t target = savedProgress + levelProgress;
    if (Engine::Ui::Image* f = fillImage.Get()) f->fillAmount = static_cast<float>(savedProgress) / 100.0f;
    if (Engine::Ui::Label* l = progressText.Get()) l->SetText(Percent(static_cast<float>(savedProgress)));
    if (Engine::Ui::Button* no = noThanksButton.Get()) {
        no->GetGameObject().SetActive(false);
        // The handler holds a Ref and not a bare pointer, so a click arriving after the panel is
        // gone finds null and does nothing.
        Engine::Ref<Engine::GameObject> self(&GetGameObject());
        no->onClick.Connect([self] {
            Engine::Log::Info("DestroyLevelEndRewardPanel");
            if (Engine::GameObject* go = self.Get()) Engine::World::Current().Destroy(go);
        });
    }
    if (Engine::Ui::Button* rw = rewardedButton.Get()) {
        rw->interactable = false;
        // The target is captured by value, so the message is settled now: below 100 a click logs
        // the collect text, from 100 up the rewarded one.
        rw->onClick.Connect(
            [target] { Engine::Log::Info(target < 100 ? "CollectButton_Click" : "RewardedButton_Click"); });
    }
    fillTween = Engine::Tweens::DoFloat(static_cast<float>(savedProgress), static_cast<float>(target), 1.0f,
                                        [this](float v) {
                                            if (Engine::Ui::Image* f = fillImage.Get())
                                                f->fillAmount = v / 100.0f;
                                            if (Engine::Ui::Label* l = progressText.Get())
                                                l->SetText(Percent(v));
                                        })
                    .OnComplete([this, target] {
                        if (Engine::Ui::Button* rw = rewardedButton.Get()) rw->interactable = true;
                        savedProgress = target;
                        delay = Invoke(3.0f, [this] {
                            if (Engine::Ui::Button* no = noThanksButton.Get())
                                no->GetGameObject().SetActive(true);
                        });
                    })
                    .SetLink(this);
}

// The tween and the delayed call both capture this component, so they are stopped here and cannot
// touch the panel once it is disabled. The delay needs its own cancel, because it is started after
// the tween has completed.
void LevelEndRewardContainer::OnDisable() {
    fillTween.Kill();
    delay.Cancel();
}
#endif

}  // namespace Game
