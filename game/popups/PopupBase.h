#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/economy/Chronometer.h"
#include "game/level/IPopupManager.h"
#include "game/popups/PopupTypes.h"

namespace Game {

class AudioManager;

// The root of every popup: built once, opened with an animation (the backdrop fades in while the
// panel scales or slides in), closed by its button or its own logic, then destroyed or, when
// persistent, kept hidden for the next opening.
class PopupBase : public Engine::Component, public IPopup {
public:
    // The render layer of objects shown inside popups.
    static constexpr const char* PopupLayerKey = "PopupItem";
    static constexpr int PopupLayer = 5;

    bool isPersistent = false;
    float openingDuration = 1.0f;
    float fillBackgroundImageAlphaDuration = 1.0f;
    bool hasCloseButton = false;
    PopupType popupType = PopupType::PopupClaim;
    OpeningType openingType = OpeningType::Scale;
    float closeButtonDuration = 0.0f;
    Engine::Ref<Engine::Ui::Button> closeButton;
    Engine::Ref<Engine::Ui::Image> backgroundImage;
    Engine::Ref<Engine::Transform> midGroundImage;
    Engine::Curve scaleCurveX = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Curve scaleCurveY = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Curve scaleCurveZ = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Curve offsetCurveX = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    Engine::Curve offsetCurveY = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    Engine::Curve offsetCurveZ = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);

    bool IsLoading = false;
    bool IsBuilt = false;
    Engine::Event<> OnBuilt;
    Engine::Event<> OnOpened;
    Engine::Event<> OnClosed;
    Engine::Ref<AudioManager> audioManager;

    bool HasCloseButton() const { return hasCloseButton; }
    bool IsPersistent() const { return isPersistent; }
    PopupType Type() const { return popupType; }
    OpeningType Opening() const { return openingType; }
    Engine::Ui::Button* CloseButton() const { return closeButton.Get(); }
    // Open and not yet closed.
    bool IsOpen() const { return open; }

    virtual void BuildPopup();
    virtual void OnPopupOpened();
    virtual void OnPopupClosed();

    // IPopup
    void AddOnClosed(std::function<void()> callback) override { OnClosed.Connect(std::move(callback)); }
    void ChangeDescription(const std::string&) override {}

protected:
    void OnDisable() override;
    void OnDestroy() override;

    virtual void RegisterEvents();
    virtual void UnregisterEvents();
    virtual Engine::Routine OpeningRoutineMain();
    virtual Engine::Routine ScaleOpening();
    virtual Engine::Routine PositionAndScaleSyncOpening();
    virtual Engine::Routine PositionOpening();
    virtual void OnPopupLoadingEnd() { IsLoading = false; }
    virtual void SetButtons();
    virtual void OnCloseButtonClicked() { OnPopupClosed(); }

    void DelayedCloseOpen();
    Engine::Routine FillImageAlpha(Engine::Ref<Engine::Ui::Image> image, float duration);
    Engine::Routine DelayOpen(Engine::Ref<Engine::GameObject> object, float delay);
    Engine::Routine ScaleOpen(Engine::Ref<Engine::Transform> object, float duration, bool isReverse);
    Engine::Routine PositionOpen(Engine::Ref<Engine::Transform> object, float duration);
    // Shrinks the panel to nothing along the given curves, then closes the popup.
    Engine::Routine ScaleClose(float duration, const Engine::Curve& x, const Engine::Curve& y,
                               const Engine::Curve& z);

private:
    Engine::ScopedConnection closeLink;
    Engine::DelayedCall closeReveal;
    bool open = false;
    bool closing = false;
    // The panel's resting scale and place, taken once, so a reopening starts from them again.
    bool restKnown = false;
    Engine::Vec3 restScale{1.0f};
    Engine::Vec2 restPosition{0.0f};
    float backdropAlpha = -1.0f;
};

// A popup with claim buttons (a plain and a rewarded one) and a skip button shown after a delay.
class PopupClaimBase : public PopupBase {
public:
    bool isRewarded = false;
    float delayDuration = 1.0f;
    bool hasSkipButton = true;
    Engine::Ref<Engine::Ui::Button> normalClaimButton;
    Engine::Ref<Engine::Ui::Button> rewardedClaimButton;
    Engine::Ref<Engine::Ui::Button> skipButton;

    bool IsRewarded() const { return isRewarded; }
    bool HasSkipButton() const { return hasSkipButton; }
    virtual void EarnReward() {}
    virtual void UnlockReward() {}

protected:
    void RegisterEvents() override;
    void UnregisterEvents() override;
    Engine::Routine OpeningRoutineMain() override;
    void SetButtons() override;
    virtual void OnNormalClaimButtonClicked() {}
    virtual void OnRewardedClaimButtonClicked() {}
    virtual void OnSkipButtonClicked() { OnPopupClosed(); }

private:
    Engine::ScopedConnection normalLink;
    Engine::ScopedConnection rewardedLink;
    Engine::ScopedConnection skipLink;
};

// A claim popup that shows a model of what it gives on a little stage.
class PopupShowroomBase : public PopupClaimBase {
public:
    Engine::Ref<Engine::Transform> showRoomObjectSpawnParent;
    Engine::Ref<Engine::GameObject> SpawnedShowRoomObject;
    // Shows a fresh copy of the template named `prefab`, in place of the one shown before.
    virtual void SetShowroom(const std::string& prefab);
};

// Tells how long is left of something's cooldown, and shrinks away when it is over.
class CooldownPopupBase : public PopupBase {
public:
    Engine::Ref<Engine::Ui::Label> counterTextField;
    Engine::Ref<Engine::Ui::Label> cooldownName;
    Engine::Ref<Engine::Ui::Image> cooldownImage;
    Engine::Curve closeCurveX = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Curve closeCurveY = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Curve closeCurveZ = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // The target's name, picture and duration are taken when the card is set: the target (a card
    // in a menu) may go away while the cooldown still runs.
    void SetCard(const ICooldownTarget& target, Chronometer& chronometer);
    void ChangeCounterText(float elapsed);
    void OnCounterEnd();
    void OnCounterStart() {}
    const std::string& CurrentCooldownName() const { return targetName; }
    int32_t CurrentCooldownDuration() const { return targetDuration; }
    bool IsListening() const { return tickLink.Connected(); }

    void OnPopupClosed() override;

private:
    Engine::ScopedConnection tickLink;
    Engine::ScopedConnection endLink;
    Engine::ScopedConnection startLink;
    std::string targetName;
    int32_t targetDuration = 0;
};

class ReminderPopupBase : public PopupBase {};
class PopupMenuBase : public PopupBase {};

}  // namespace Game
