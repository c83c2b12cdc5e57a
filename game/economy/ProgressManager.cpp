/*
 * Tracks a level split into parts, drives the bar and the part toggles, and pays out money at the
 * end. InitProgressSlider builds the toggles, SetProgressPart then opens a part with its own
 * maximum, and IncreaseProgress and DecreaseProgress move two sums: one for the current part,
 * which sets the bar's target, and one for the whole level, which EndProgress turns into money.
 * Update eases the bar towards that target frame by frame. The timer label's pulse runs apart from
 * this, as a routine with its own countdown.
 */
#include "game/economy/ProgressManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "engine/math/Saturating.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/core/Singleton.h"
#include "game/economy/ScoreManager.h"

namespace Game {

namespace {

Engine::Ref<ProgressManager>& LatestInstance() {
    static Engine::Ref<ProgressManager> instance;
    return instance;
}

constexpr int CoinsPerPayout = 20;
constexpr float CoinWorth = 20.0f;

}  // namespace

// Starts from the present scale, so a new request in the middle of a change carries on without a
// jump. The speed is in fractions per second: 2 finishes in half a second.
void ProgressToggle::ScaleTo(float target, float speedPerSecond) {
    from = GetTransform().LocalScale().x;
    to = target;
    t = 0.0f;
    speed = speedPerSecond;
    scaling = true;
}

void ProgressToggle::Update() {
    if (!scaling) return;
    t += Engine::Time::DeltaTime() * speed;
    // The last step writes the target itself, leaving no rounding error in the final scale.
    const float s = t >= 1.0f ? to : from + (to - from) * std::min(t, 1.0f);
    GetTransform().SetLocalScale(Engine::Vec3(s));
    if (t >= 1.0f) scaling = false;
}

ProgressManager* ProgressManager::Instance() {
    return LatestInstance().Get();
}

// Equal ends give 0 instead of dividing by zero. A part whose maximum is 0 therefore stays at 0
// and does not report itself finished.
float ProgressManager::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

void ProgressManager::Awake() {
    // The newest manager to wake takes the slot, which is why OnDestroy clears it only if it still
    // points to the one being destroyed.
    LatestInstance() = this;
}

void ProgressManager::Start() {
    EnableRetryButton(false);
}

void ProgressManager::Update() {
    Engine::Ui::Image* image = progressImage.Get();
    if (!image) return;
    const float step = Engine::Time::DeltaTime() * fillSpeed;
    const float gap = currentProgressPercent - image->fillAmount;
    // Clamping the gap to one step both ways lets the bar rise or fall without overshooting. With
    // a step of 0.05, a gap of 0.3 moves it 0.05 and a gap of 0.02 closes at once.
    image->fillAmount += std::clamp(gap, -step, step);
}

void ProgressManager::OnDisable() {
    // The pulse routine stops with the panel: put the label back to its size.
    RestoreTimerScale();
}

void ProgressManager::OnDestroy() {
    if (LatestInstance().Get() == this) LatestInstance() = nullptr;
}

ProgressToggle* ProgressManager::PartToggle(int index) const {
    auto it = partToggles.find(index);
    return it == partToggles.end() ? nullptr : it->second.Get();
}

void ProgressManager::InitProgressSlider() {
    // The old toggles go first, so a repeated call replaces the row instead of adding to it.
    for (auto& [index, ref] : partToggles)
        if (ProgressToggle* toggle = ref.Get()) Engine::Destroy(&toggle->GetGameObject());
    partToggles.clear();
    Engine::Transform* root = partToggleSpawnRoot.Get();
    for (int i = 0; i < partCount; ++i) {
        Engine::GameObject* go = Engine::Instantiate(partToggleTemplate, root);
        ProgressToggle* toggle = go ? go->GetComponent<ProgressToggle>() : nullptr;
        if (!toggle) {
            if (go) Engine::Destroy(go);
            Engine::Log::Error("Progress: the part template \"" + partToggleTemplate +
                               "\" has no progress toggle");
            // The same template serves all the parts, so a failure here ends the loop. Toggles
            // already built keep consecutive indices from 0.
            break;
        }
        if (Engine::Ui::Toggle* t = toggle->Toggle()) t->SetIsOn(false, false);
        partToggles.emplace(i, toggle);
    }
    ResetAll();
}

void ProgressManager::ResetAll() {
    for (auto& [index, ref] : partToggles)
        if (ProgressToggle* toggle = ref.Get(); toggle && toggle->Toggle())
            toggle->Toggle()->SetIsOn(false, false);
    levelProgressScore = 0.0f;
    currentProgressPercent = 0.0f;
    maxProgressValue = 0.0f;
    currentProgress = 0.0f;
    if (Engine::Ui::Image* image = progressImage.Get()) image->fillAmount = 0.0f;
}

void ProgressManager::SetProgressPart(int partIndex, float maxValue) {
    // A part without a toggle is turned away before anything changes, so the running part keeps
    // its progress.
    if (partIndex < 0 || PartToggleCount() < partIndex + 1) return;
    currentProgressPercent = 0.0f;
    maxProgressValue = maxValue;
    if (partIndex > 0) {
        if (ProgressToggle* previous = PartToggle(partIndex - 1)) {
            if (previous->Toggle()) previous->Toggle()->SetIsOn(true, false);
            if (previous->ToggleCheckImage())
                previous->ToggleCheckImage()->sprite = completedPartToggleSprite;
            // The finished part returns to an absolute scale of 1, while the highlight below
            // multiplies whatever scale the current toggle has now.
            previous->ScaleTo(1.0f, scaleSpeed);
        }
    }
    currentProgress = 0.0f;
    if (Engine::Ui::Image* image = progressImage.Get()) image->fillAmount = 0.0f;
    if (ProgressToggle* current = PartToggle(partIndex)) {
        if (current->Toggle()) current->Toggle()->SetIsOn(true, false);
        if (current->ToggleCheckImage()) current->ToggleCheckImage()->sprite = currentPartToggleSprite;
        current->ScaleTo(current->GetTransform().LocalScale().x * highlightScaleRate, scaleSpeed);
    }
}

// The fraction stops at 1 but both sums keep growing, so progress beyond a part's maximum still
// counts towards the payout. Increased is announced before finished, and finished is announced
// again on further increases while the part stays full. The fraction is read again after the first
// event, so a listener that opens the next part there holds back the finish.
void ProgressManager::IncreaseProgress(float progress) {
    currentProgress += progress;
    currentProgressPercent = InverseLerp(0.0f, maxProgressValue, currentProgress);
    levelProgressScore += progress;
    OnProgressIncreasedAction.Invoke();
    if (currentProgressPercent >= 1.0f) OnProgressFinishedAction.Invoke();
}

// No event is sent. The part's sum may fall below zero while the bar shows 0: losing 30 from 10
// leaves -20, and the next 20 gained only bring it back to zero.
void ProgressManager::DecreaseProgress(float progress) {
    currentProgress -= progress;
    currentProgressPercent = InverseLerp(0.0f, maxProgressValue, currentProgress);
    levelProgressScore -= progress;
}

// Rounds the level's sum to whole coins of 20, so 135 becomes 7 coins and 140 is paid. The sum is
// kept until ResetAll, so call this once per level or the money is added again. The amount is
// returned even when no score manager took it.
int32_t ProgressManager::EndProgress() {
    const int32_t coins = Engine::RoundToInt(levelProgressScore / CoinWorth);
    const int32_t paid = Engine::SatMul(coins, static_cast<int32_t>(CoinWorth));
    if (ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>())
        score->SetScore(Engine::SatAdd(score->GameScore(), paid));
    // The money is already added: the coins only show it and must carry nothing, or it is paid twice.
    if (spawnCoins) {
        const Engine::Transform* root = coinSpawnRoot.Get();
        spawnCoins(root ? root->Position() : Engine::Vec3(0.0f), CoinsPerPayout, 0);
    }
    // SetProgressPart marks a part complete when its successor opens. The last part has none, so
    // it is completed here, found as the highest index.
    if (!partToggles.empty()) {
        if (ProgressToggle* last = partToggles.rbegin()->second.Get()) {
            if (last->ToggleCheckImage()) last->ToggleCheckImage()->sprite = completedPartToggleSprite;
            last->ScaleTo(1.0f, scaleSpeed);
        }
    }
    return paid;
}

void ProgressManager::SpawnText(const std::string& overrideText, float duration) {
    std::string text = overrideText;
    // An empty override picks a random motivation text. If that list is empty too, the empty text
    // is passed on.
    if (text.empty() && !motivationTexts.empty())
        text = motivationTexts[static_cast<size_t>(
            Engine::Random::Range(0, static_cast<int>(motivationTexts.size())))];
    if (playFloatingText) playFloatingText(text, duration, textSpawnRoot.Get());
}

void ProgressManager::SpawnComboText(int value) {
    if (playComboText)
        playComboText(value, "+" + std::to_string(value) + "sec", timerComboTextStartParent.Get(),
                      timerTextField ? &timerTextField->GetTransform() : nullptr);
}

void ProgressManager::PlayBoingTimer() {
    // Requests add up: three in quick succession keep the label pulsing for about 1.5 seconds.
    boingTimer += 0.5f;
    // One routine serves every request: a second one would drain the same timer twice as fast and
    // remember the already-pulsed scale as the label's size.
    if (isTimerBoing) return;
    // Time left standing while the panel is inactive would lengthen the next pulse, so it is
    // dropped.
    if (!IsActiveAndEnabled()) {
        boingTimer = 0.0f;
        return;
    }
    StartRoutine(BoingRoutine());
}

Engine::Routine ProgressManager::BoingRoutine() {
    Engine::Ui::Label* label = timerTextField.Get();
    if (!label) {
        boingTimer = 0.0f;
        co_return;
    }
    // The rest scale must be taken before the first pulse changes it and before the flag is
    // raised, because RestoreTimerScale trusts it once the flag is set.
    timerRestScale = label->GetTransform().LocalScale();
    isTimerBoing = true;
    float phase = 0.0f;
    while (boingTimer > 0.0f) {
        const float dt = Engine::Time::DeltaTime();
        boingTimer -= dt;
        // At 2 per second the curve is run through in half a second, the time a single request
        // adds.
        phase += dt * 2.0f;
        if (phase > 1.0f) phase = 0.0f;
        // The label is fetched again on each pass because it may have gone away while the routine
        // was waiting.
        if (Engine::Ui::Label* l = timerTextField.Get())
            l->GetTransform().SetLocalScale(timerRestScale * boingScaleCurve.Evaluate(phase));
        co_await Engine::NextFrame{};
    }
    boingTimer = 0.0f;
    RestoreTimerScale();
}

void ProgressManager::RestoreTimerScale() {
    // Without a pulse no rest scale has been recorded for this run, so the label is left alone.
    // This also makes a call from OnDisable harmless when nothing is pulsing.
    if (!isTimerBoing) return;
    if (Engine::Ui::Label* l = timerTextField.Get()) l->GetTransform().SetLocalScale(timerRestScale);
    // Lowering the flag lets PlayBoingTimer start a new routine after a disable cut the old one
    // short; left raised, it would refuse later requests.
    isTimerBoing = false;
    boingTimer = 0.0f;
}

void ProgressManager::EnableRetryButton(bool status) {
    if (Engine::Ui::Button* button = retryButton.Get()) button->GetGameObject().SetActive(status);
}

void TestProgress::OnProgressIncreased() {
    Engine::Log::Info("Progress Increased");
}

void TestProgress::OnProgressFinished() {
    Engine::Log::Info("Progress finished");
}

// Drives the current manager by hand: q opens a part, w adds progress and e resets. It waits
// quietly until both a world and a manager exist.
void TestProgress::Update() {
    Engine::World* world = Engine::World::TryCurrent();
    ProgressManager* manager = ProgressManager::Instance();
    if (!world || !manager) return;
    const auto& input = world->System<Engine::InputSystem>();
    if (input.GetKeyDown("q")) SetProgressPart(*manager);
    if (input.GetKeyDown("w")) manager->IncreaseProgress(progressValue);
    if (input.GetKeyDown("e")) manager->ResetAll();
}

}  // namespace Game
