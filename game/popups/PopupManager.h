#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/bonus/IBonusFinishedOffer.h"
#include "game/economy/Chronometer.h"
#include "game/economy/UpgradeBase.h"
#include "game/level/IPopupManager.h"
#include "game/popups/OfferPopups.h"
#include "game/popups/PopupTypes.h"
#include "game/popups/UpgradeMenus.h"

namespace Engine {
class Transform;
}

namespace Game {

// A template a popup kind is cloned from: the kind and the prefab that builds it.
struct PopupTemplate {
    PopupType type = PopupType::PopupClaim;
    std::string prefab;
};

// Opens popups by kind from their templates, queues kinds to open one after another, keeps the
// persistent ones for reuse, and owns what must outlive a popup (the clocks of timed purchases).
class PopupManager : public Engine::Component, public IPopupManager, public IBonusFinishedOffer {
public:
    static PopupManager* Instance();

    std::vector<PopupTemplate> popupBaseList;
    Engine::Ref<Engine::Transform> cooldownSpawnTransform;
    Engine::Ref<Engine::Transform> miniOfferSpawnTransform;
    Engine::Ref<OneTimeSpecialOffer> oneTimeSpecialOffer;
    OneTimeSpecialOffer* GetOneTimeSpecialOffer() const { return oneTimeSpecialOffer.Get(); }

    std::map<PopupType, std::string> PopupDict;
    Engine::Event<> LoadNextPopup;

    // "v1_end_upgrade_show_level_number": the level from which the end-upgrade choice shows.
    static int32_t OfferChoicePopupShowLevelNumber();

    PopupBase* LoadPopup(PopupType popupType, std::function<void()> onBuilt = {},
                         std::function<void()> onOpened = {}, std::function<void()> onClosed = {},
                         Engine::Transform* spawnTransform = nullptr);

    OfferChoicePopup* OpenOfferChoice(bool ignoreLevelCheck) override;
    SpecialOfferPopup* OpenOfferPopupCentered2(std::shared_ptr<IPopupOffer> offer);
    SpecialOfferPopup* OpenOfferPopupCentered(std::shared_ptr<IPopupOffer> offer);
    MiniOfferPopup* OpenMiniOfferPopup(std::shared_ptr<IPopupOffer> offer);
    void OpenCooldownPopup(const ICooldownTarget& target, Chronometer& chronometer);
    UpgradeReminderPopup* OpenUpgradeReminder(const std::vector<std::shared_ptr<UpgradeBase>>& upgrades);
    PopupBase* OpenUpgradeOffer(std::shared_ptr<UpgradeBase> upgrade);
    SpecialOfferPopup* OpenSpecialOfferPopup(std::shared_ptr<IPopupOffer> offer);
    void OpenUpgradePopup();
    UpgradePopupMenuBase* OpenUpgradePopupSingle(const std::string& title);
    UpgradePopupMenuBase* OpenUpgradePopupTabs(const std::string& title);
    UpgradePopupMenuBase* OpenUpgradePopupSingle(UpgradeType type, const std::string& title);
    UpgradePopupMenuBase* OpenUpgradePopupSingle(const std::vector<UpgradeType>& types,
                                                 const std::string& title);
    void OpenLessonPopup();
    void CloseLessonPopup();
    void QueuePopup(PopupType type) { popupQueue.push_back(type); }
    void OpenPopup() { LoadNextPopup.Invoke(); }
    void CloseAllPopups();
    const std::deque<PopupType>& Queue() const { return popupQueue; }
    PopupBase* PersistentPopup(PopupType type) const;

    // IPopupManager, as the level sees it.
    void OpenOneTimeSpecialOffer() override;
    void CloseOneTimeSpecialOffer() override;
    IPopup* OpenOfferPopupCentered(std::shared_ptr<CosmeticOfferRequest> offer) override;
    // IBonusFinishedOffer: the generic offer controller's bonus offer.
    IPopup* OfferBonusFinished(int32_t levelScore, int32_t multiplier) override;

    // A temporary upgrade bought through a card: the clock and the revert live here, not in the
    // card, so closing the menu cannot make the upgrade permanent. The clock is shared with the
    // card's timer button while it shows.
    std::shared_ptr<Chronometer> StartTimedUpgrade(std::shared_ptr<UpgradeBase> upgrade, int32_t seconds);
    // The clock of the running timed purchase of an upgrade (by key), or null.
    std::shared_ptr<Chronometer> TimedUpgradeClock(const std::string& upgradeKey) const;
    size_t RunningTimedUpgrades() const { return timedUpgrades.size(); }

    // Every open popup, and how many have opened since the start (what the built-in player reports).
    std::vector<PopupBase*> OpenPopups() const;
    int32_t PopupsShown() const { return popupsShown; }
    void NotePopupOpened(PopupBase& popup);
    void NotePopupClosed(PopupBase& popup);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void NextPopup();
    template <class T>
    T* LoadAs(PopupType type, Engine::Transform* spawn = nullptr);
    void SetHidden(bool hidden);

    std::deque<PopupType> popupQueue;
    std::map<PopupType, Engine::Ref<PopupBase>> persistentPopupDict;
    std::vector<Engine::Ref<PopupBase>> openPopups;
    int32_t popupsShown = 0;
    bool closingAll = false;
    bool duplicate = false;
    Engine::ScopedConnection nextLink;
    Engine::ScopedConnection stateLink;
    struct TimedUpgrade {
        std::shared_ptr<UpgradeBase> upgrade;
        std::shared_ptr<Chronometer> clock;
        Engine::ScopedConnection endLink;
    };
    std::vector<std::unique_ptr<TimedUpgrade>> timedUpgrades;
};

}  // namespace Game
