/*
 * Carries a popup from being built, through an animated opening, to its close. BuildPopup wires
 * and shows the buttons, OnPopupOpened starts the opening routine, and OnPopupLoadingEnd clears
 * IsLoading once the panel has arrived. The close button, the skip button and ScaleClose end in
 * the virtual OnPopupClosed, which hides or destroys the object and tells the manager. The
 * animations share one record of the panel's rest scale, rest place and backdrop alpha, taken
 * before they first change them. The claim and cooldown popups extend these same hooks with their
 * own links and call the base version.
 */
#include "game/popups/PopupBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/level/ServiceLookup.h"
#include "game/popups/PopupManager.h"
#include "game/presentation/sound/AudioManager.h"

namespace Game {

namespace {

// Does not clamp t, so a curve that overshoots carries past the end: Lerp(0, 2, 1.1) gives 2.2.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

void SetLayerDeep(Engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    Engine::Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (Engine::Transform* child = t.GetChild(i)) SetLayerDeep(child->GetGameObject(), layer);
}

}  // namespace

// RegisterEvents and SetButtons are virtual, so a derived popup's buttons are handled here too. On
// a first build the OnBuilt listeners still see IsBuilt as false, because it is set after they
// run.
void PopupBase::BuildPopup() {
    audioManager = FindService<AudioManager>();
    RegisterEvents();
    SetButtons();
    OnBuilt.Invoke();
    IsBuilt = true;
}

void PopupBase::RegisterEvents() {
    // Dropping the old link first means a repeated call leaves one handler, and none when the
    // button reference is empty.
    closeLink.Disconnect();
    if (Engine::Ui::Button* close = closeButton.Get())
        closeLink = close->onClick.Connect([this] { OnCloseButtonClicked(); });
}

void PopupBase::UnregisterEvents() {
    closeLink.Disconnect();
}

void PopupBase::SetButtons() {
    Engine::Ui::Button* close = closeButton.Get();
    if (!close) return;
    close->GetGameObject().SetActive(hasCloseButton);
    // A positive delay overrides the visibility just set: the button is hidden now and
    // DelayedCloseOpen shows it later. The delay counts from this call, and cancelling the earlier
    // one makes a repeated call start the wait afresh.
    if (closeButtonDuration > 0.0f) {
        close->GetGameObject().SetActive(false);
        closeReveal.Cancel();
        closeReveal = Invoke(closeButtonDuration, [this] { DelayedCloseOpen(); });
    }
}

void PopupBase::DelayedCloseOpen() {
    if (Engine::Ui::Button* close = closeButton.Get()) close->GetGameObject().SetActive(true);
}

void PopupBase::OnPopupOpened() {
    // While an opening is still running, a second request is dropped, so two animations never
    // drive the same panel from here.
    if (IsLoading) return;
    if (isPersistent) GetGameObject().SetActive(true);
    IsLoading = true;
    open = true;
    // Rearms the guard in OnPopupClosed; without this a persistent popup could be closed only
    // once.
    closing = false;
    if (PopupManager* manager = PopupManager::Instance()) manager->NotePopupOpened(*this);
    // OnOpened does not wait for the animation; its end is marked by OnPopupLoadingEnd instead.
    StartRoutine(OpeningRoutineMain());
    OnOpened.Invoke();
}

Engine::Routine PopupBase::OpeningRoutineMain() {
    switch (openingType) {
        case OpeningType::Position:
            co_await PositionOpening();
            break;
        case OpeningType::SyncedPositionAndScale:
            co_await PositionAndScaleSyncOpening();
            break;
        default:
            co_await ScaleOpening();
            break;
    }
}

// Only the panel is awaited. With a fade of 2 seconds and an opening of 1, IsLoading clears after
// about 1 second while the backdrop goes on fading.
Engine::Routine PopupBase::ScaleOpening() {
    StartRoutine(FillImageAlpha(backgroundImage, fillBackgroundImageAlphaDuration));
    co_await ScaleOpen(midGroundImage, openingDuration, false);
    OnPopupLoadingEnd();
}

Engine::Routine PopupBase::PositionAndScaleSyncOpening() {
    StartRoutine(FillImageAlpha(backgroundImage, fillBackgroundImageAlphaDuration));
    // The slide runs beside the scaling with the same duration, and the awaited scaling decides
    // when loading ends.
    StartRoutine(PositionOpen(midGroundImage, openingDuration));
    co_await ScaleOpen(midGroundImage, openingDuration, false);
    OnPopupLoadingEnd();
}

Engine::Routine PopupBase::PositionOpening() {
    StartRoutine(FillImageAlpha(backgroundImage, fillBackgroundImageAlphaDuration));
    co_await PositionOpen(midGroundImage, openingDuration);
    OnPopupLoadingEnd();
}

Engine::Routine PopupBase::FillImageAlpha(Engine::Ref<Engine::Ui::Image> image, float duration) {
    Engine::Ui::Image* img = image.Get();
    if (!img) co_return;
    // The authored alpha is the target; a reopening fades to the same one again.
    if (backdropAlpha < 0.0f) backdropAlpha = img->color.w;
    const float target = backdropAlpha;
    float timer = 0.0f;
    while (true) {
        // Looked up again on each pass, since the image may have been destroyed during the wait
        // for the next frame.
        img = image.Get();
        if (!img) co_return;
        timer += Engine::Time::DeltaTime();
        // A zero duration gives t = 1 and finishes in the first pass. With a duration of 0.5, a
        // timer of 0.2 and a target of 0.8, t is 0.4 and the alpha 0.32.
        const float t = duration > 0.0f ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
        img->color.w = Lerp(0.0f, target, t);
        if (timer >= duration) {
            img->color.w = target;
            co_return;
        }
        co_await Engine::EndOfFrame{};
    }
}

Engine::Routine PopupBase::DelayOpen(Engine::Ref<Engine::GameObject> object, float delay) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(false);
    co_await Engine::WaitForSeconds{delay};
    // The reference is resolved a second time because the object may be gone after the delay.
    if (Engine::GameObject* go = object.Get()) go->SetActive(true);
}

Engine::Routine PopupBase::ScaleOpen(Engine::Ref<Engine::Transform> object, float duration, bool isReverse) {
    Engine::Transform* t = object.Get();
    if (!t) co_return;
    // The rest values must be read before the scale is first set to its start, or a later opening
    // would take zero as its goal. Scale and position are recorded together under one flag, so
    // whichever of ScaleOpen and PositionOpen runs first serves both.
    if (!restKnown) {
        restKnown = true;
        restScale = t->LocalScale();
        if (auto* rect = t->GetGameObject().GetComponent<Engine::Ui::RectTransform>())
            restPosition = rect->anchoredPosition;
    }
    const Engine::Vec3 current = restScale;
    // Opening grows from zero to the rest scale; isReverse swaps the two ends.
    const Engine::Vec3 start = isReverse ? current : Engine::Vec3(0.0f);
    const Engine::Vec3 target = isReverse ? Engine::Vec3(0.0f) : current;
    t->SetLocalScale(start);
    float timer = 0.0f;
    while (true) {
        t = object.Get();
        if (!t) co_return;
        timer += Engine::Time::DeltaTime();
        // The last frame can take u past 1, which is why the exact target is written when the time
        // is up. Halfway through a linear curve, a rest scale of 2 shows as 1.
        const float u = duration > 0.0f ? timer / duration : 1.0f;
        t->SetLocalScale(Engine::Vec3(Lerp(start.x, target.x, scaleCurveX.Evaluate(u)),
                                      Lerp(start.y, target.y, scaleCurveY.Evaluate(u)),
                                      Lerp(start.z, target.z, scaleCurveZ.Evaluate(u))));
        if (timer >= duration) {
            t->SetLocalScale(target);
            co_return;
        }
        co_await Engine::EndOfFrame{};
    }
}

// On an interface panel the place that moves is its anchored position in the canvas.
Engine::Routine PopupBase::PositionOpen(Engine::Ref<Engine::Transform> object, float duration) {
    Engine::Transform* t = object.Get();
    if (!t) co_return;
    auto* rect = t->GetGameObject().GetComponent<Engine::Ui::RectTransform>();
    if (!rect) co_return;
    if (!restKnown) {
        restKnown = true;
        restScale = t->LocalScale();
        restPosition = rect->anchoredPosition;
    }
    // The curves multiply the rest position rather than blend towards it. With a rest y of -200, a
    // curve value of 3 puts the panel at -600 and a value of 1 at its rest place. An axis resting
    // at 0 does not move, whatever its curve.
    const Engine::Vec2 p = restPosition;
    Engine::Ref<Engine::Ui::RectTransform> target(rect);
    float timer = 0.0f;
    while (true) {
        rect = target.Get();
        if (!rect) co_return;
        timer += Engine::Time::DeltaTime();
        const float u = duration > 0.0f ? timer / duration : 1.0f;
        rect->anchoredPosition = Engine::Vec2(offsetCurveX.Evaluate(u) * p.x, offsetCurveY.Evaluate(u) * p.y);
        // No final position is written here, so the offset curves must end at 1 for the panel to
        // stop at its rest place.
        if (timer >= duration) co_return;
        co_await Engine::EndOfFrame{};
    }
}

Engine::Routine PopupBase::ScaleClose(float duration, const Engine::Curve& x, const Engine::Curve& y,
                                      const Engine::Curve& z) {
    Engine::Ref<Engine::Transform> object = midGroundImage;
    Engine::Transform* t = object.Get();
    if (t) {
        // Starts from the present scale, not the rest scale, so a close during the opening shrinks
        // from the size reached so far.
        const Engine::Vec3 start = t->LocalScale();
        float timer = 0.0f;
        while (true) {
            t = object.Get();
            // Leaves the loop rather than the routine, so OnPopupClosed still runs when the panel
            // has gone.
            if (!t) break;
            timer += Engine::Time::DeltaTime();
            const float u = timer / duration;
            t->SetLocalScale(Engine::Vec3(Lerp(start.x, 0.0f, x.Evaluate(u)),
                                          Lerp(start.y, 0.0f, y.Evaluate(u)),
                                          Lerp(start.z, 0.0f, z.Evaluate(u))));
            if (timer >= duration) {
                t->SetLocalScale(Engine::Vec3(0.0f));
                break;
            }
            co_await Engine::EndOfFrame{};
        }
    }
    OnPopupClosed();
}

void PopupBase::OnPopupClosed() {
    // A close that comes twice (a claim and the button in one frame) closes once.
    if (closing) return;
    // Set before anyone is notified, so a listener that closes the popup again returns at the
    // guard above.
    closing = true;
    open = false;
    // A popup hidden while still opening must be able to open again.
    IsLoading = false;
    closeReveal.Cancel();
    // A persistent popup keeps its button links while hidden, so it can be opened again without
    // being rebuilt.
    if (isPersistent) {
        GetGameObject().SetActive(false);
    } else {
        UnregisterEvents();
        Engine::Destroy(&GetGameObject());
    }
    // The manager hears of the close and is asked for the next popup before this popup's own
    // OnClosed listeners run.
    if (PopupManager* manager = PopupManager::Instance()) {
        manager->NotePopupClosed(*this);
        manager->LoadNextPopup.Invoke();
    }
    OnClosed.Invoke();
}

void PopupBase::OnDisable() {
    // An opening cut short by disabling may never reach OnPopupLoadingEnd, and a flag left set
    // would make OnPopupOpened refuse each later request.
    IsLoading = false;
}

void PopupBase::OnDestroy() {
    closeLink.Disconnect();
}

void PopupClaimBase::RegisterEvents() {
    // The base call links the close button; the claim and skip links follow the same pattern of
    // dropping the old link before making a new one.
    PopupBase::RegisterEvents();
    normalLink.Disconnect();
    rewardedLink.Disconnect();
    skipLink.Disconnect();
    if (auto* b = normalClaimButton.Get())
        normalLink = b->onClick.Connect([this] { OnNormalClaimButtonClicked(); });
    if (auto* b = rewardedClaimButton.Get())
        rewardedLink = b->onClick.Connect([this] { OnRewardedClaimButtonClicked(); });
    if (auto* b = skipButton.Get()) skipLink = b->onClick.Connect([this] { OnSkipButtonClicked(); });
}

void PopupClaimBase::UnregisterEvents() {
    PopupBase::UnregisterEvents();
    normalLink.Disconnect();
    rewardedLink.Disconnect();
    skipLink.Disconnect();
}

void PopupClaimBase::SetButtons() {
    PopupBase::SetButtons();
    if (auto* b = skipButton.Get()) b->GetGameObject().SetActive(hasSkipButton);
    // isRewarded picks which of the two claim buttons is visible; the other is hidden.
    if (auto* b = rewardedClaimButton.Get()) b->GetGameObject().SetActive(isRewarded);
    if (auto* b = normalClaimButton.Get()) b->GetGameObject().SetActive(!isRewarded);
}

Engine::Routine PopupClaimBase::OpeningRoutineMain() {
    // DelayOpen hides the skip button at the start and runs beside the opening. With the default
    // values it returns after 1 + 1 = 2 seconds, that is, delayDuration after the panel's
    // animation time.
    if (hasSkipButton)
        if (auto* b = skipButton.Get())
            StartRoutine(DelayOpen(Engine::Ref<Engine::GameObject>(&b->GetGameObject()),
                                   openingDuration + delayDuration));
    co_await PopupBase::OpeningRoutineMain();
}

void PopupShowroomBase::SetShowroom(const std::string& prefab) {
    if (Engine::GameObject* old = SpawnedShowRoomObject.Get()) Engine::Destroy(old);
    // Cleared before the new copy is made, so the reference is empty if no object comes back.
    SpawnedShowRoomObject.Reset();
    Engine::GameObject* shown = Engine::Instantiate(prefab, showRoomObjectSpawnParent.Get());
    if (!shown) return;
    SetLayerDeep(*shown, PopupLayer);
    shown->GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
    shown->GetTransform().SetLocalRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    SpawnedShowRoomObject = shown;
}

void CooldownPopupBase::SetCard(const ICooldownTarget& target, Chronometer& chronometer) {
    targetName = target.GetName();
    // Must be set before the links are made, because ChangeCounterText subtracts the elapsed time
    // from it.
    targetDuration = target.GetDuration();
    tickLink = chronometer.OnChangeTime().Connect(
        [this](Chronometer::State&, float elapsed) { ChangeCounterText(elapsed); });
    endLink = chronometer.OnTickingEnd().Connect([this](Chronometer::State&) { OnCounterEnd(); });
    startLink = chronometer.OnTickingStart().Connect([this](Chronometer::State&) { OnCounterStart(); });
    if (auto* label = cooldownName.Get()) label->SetText(targetName);
    if (auto* image = cooldownImage.Get()) image->sprite = target.GetSprite();
    ChangeCounterText(static_cast<float>(targetDuration));
}

// The elapsed time is cut to whole seconds: with a duration of 90 and 12.7 elapsed, 78 seconds are
// shown.
void CooldownPopupBase::ChangeCounterText(float elapsed) {
    if (auto* label = counterTextField.Get())
        label->SetText(
            TimeHelper::ConvertSecondsToTimerString(targetDuration - static_cast<int32_t>(elapsed)));
}

void CooldownPopupBase::OnCounterEnd() {
    // Dropped first so that a second end signal cannot start another shrink. ScaleClose then calls
    // OnPopupClosed by itself.
    endLink.Disconnect();
    StartRoutine(ScaleClose(0.25f, closeCurveX, closeCurveY, closeCurveZ));
}

// Both an early close and the end of the shrink come through here, so the clock links are cut
// either way. A persistent popup needs SetCard again before it follows a clock.
void CooldownPopupBase::OnPopupClosed() {
    // Closed early, it hears no more of the clock.
    tickLink.Disconnect();
    endLink.Disconnect();
    startLink.Disconnect();
    PopupBase::OnPopupClosed();
}

}  // namespace Game
