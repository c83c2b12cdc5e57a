/*
 * Turns a popup kind into an open popup, and keeps what must go on after a popup closes. The typed
 * Open methods pass through LoadPopup, which reuses a kept instance or clones a template and opens
 * it; only after that do they hand the popup its content. Kinds waiting in popupQueue open one at
 * a time, one for each raise of LoadNextPopup. Timed upgrades are held apart from the popups and
 * are reverted by their own clock or by OnDestroy. One manager is live at a time: a second one
 * marks itself as a duplicate in Awake and takes no further part.
 */
#include "game/popups/PopupManager.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/GameStateHandler.h"
#include "game/core/IGameFlow.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/level/ServiceLookup.h"
#include "game/popups/GenericOffers.h"
#include "game/popups/PopupBase.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

namespace {

// A function-local static is built on first use, so it does not depend on the order in which files
// set up their globals. Awake fills it and OnDestroy resets it.
Engine::Ref<PopupManager>& InstanceRef() {
    static Engine::Ref<PopupManager> instance;
    return instance;
}

// An empty title counts as blank too, because all_of is true for an empty range. "  " gives
// "Upgrades", while " Crew " comes back as it is, with its spaces. The unsigned char matters:
// isspace is undefined for negative values, which plain char can give for non-ASCII bytes.
std::string TitleOrDefault(const std::string& title) {
    const bool blank =
        std::all_of(title.begin(), title.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    return blank ? "Upgrades" : title;
}

}  // namespace

// A value outside the listed cases falls past the switch and gives "unknown", so the result can go
// straight into a std::string without a null test.
const char* PopupTypeName(PopupType type) {
    switch (type) {
        case PopupType::PopupClaim:
            return "PopupClaim";
        case PopupType::PopupUpgrade:
            return "PopupUpgrade";
        case PopupType::LessonMenu:
            return "LessonMenu";
        case PopupType::ReminderMenu:
            return "ReminderMenu";
        case PopupType::Offer:
            return "Offer";
        case PopupType::PoolShopMenu:
            return "PoolShopMenu";
        case PopupType::CooldownPopup:
            return "CooldownPopup";
        case PopupType::PopupUpgradeSingle:
            return "PopupUpgradeSingle";
        case PopupType::MiniOffer:
            return "MiniOffer";
        case PopupType::OfferCentered:
            return "OfferCentered";
        case PopupType::OfferZoneCentered:
            return "OfferZoneCentered";
        case PopupType::OfferCentered2:
            return "OfferCentered2";
        case PopupType::OfferChoice:
            return "OfferChoice";
    }
    return "unknown";
}

// Null before a manager has run Awake and again after its OnDestroy, so callers must test the
// result.
PopupManager* PopupManager::Instance() {
    return InstanceRef().Get();
}

int32_t PopupManager::OfferChoicePopupShowLevelNumber() {
    return PublisherExtension::GetRemoteInt(RemoteKeys::EndUpgradeShowLevelNumber, 3);
}

void PopupManager::Awake() {
    // The first live manager wins. The flag is set before the object is destroyed because Start
    // and OnDestroy test it, which keeps a duplicate from linking events or clearing the winner's
    // instance.
    if (PopupManager* live = InstanceRef().Get(); live && live != this) {
        duplicate = true;
        Engine::Destroy(&GetGameObject());
        return;
    }
    InstanceRef() = this;
    nextLink = LoadNextPopup.Connect([this] { NextPopup(); });
    // If the list names a kind twice, the later template replaces the earlier one.
    for (const auto& t : popupBaseList) PopupDict[t.type] = t.prefab;
}

void PopupManager::Start() {
    if (duplicate) return;
    // The store screen takes the whole screen: popups wait, hidden, until it closes. They are
    // hidden, not deactivated, so the clocks this manager runs go on ticking.
    if (auto* handler = VantorCore::GameStateHandler::Instance())
        stateLink = handler->OnGameStateChanged.Connect(
            [this](VantorCore::GameState s) { SetHidden(s == VantorCore::GameState::Store); });
}

// The canvas group is added on first need, so the manager's object need not come with one. Turning
// off raycasts along with the alpha matters: an invisible popup would otherwise still catch
// touches meant for the store.
void PopupManager::SetHidden(bool hidden) {
    auto* group = GetComponent<Engine::Ui::CanvasGroup>();
    if (!group) group = GetGameObject().AddComponent<Engine::Ui::CanvasGroup>();
    group->alpha = hidden ? 0.0f : 1.0f;
    group->interactable = !hidden;
    group->blocksRaycasts = !hidden;
}

void PopupManager::OnDestroy() {
    if (duplicate) return;
    // A temporary upgrade never outlasts the scene that timed it.
    for (auto& timed : timedUpgrades) {
        // The link goes first, so the clock can no longer reach this manager, and the upgrade is
        // reverted by this loop alone.
        timed->endLink.Disconnect();
        if (timed->upgrade) timed->upgrade->RevertUpgrade();
    }
    timedUpgrades.clear();
    // Resets the shared instance only if it still points here, so another manager that has taken
    // the place is left alone.
    if (InstanceRef().Get() == this) InstanceRef().Reset();
}

// Returns the open popup, or null when no template fits. The three callbacks and the spawn
// transform apply only when a new instance is built; a persistent popup that is reused keeps its
// earlier listeners and parent.
PopupBase* PopupManager::LoadPopup(PopupType popupType, std::function<void()> onBuilt,
                                   std::function<void()> onOpened, std::function<void()> onClosed,
                                   Engine::Transform* spawnTransform) {
    PopupBase* popup = nullptr;
    // The dictionary holds references, not ownership. A kept popup that has since been destroyed
    // reads as null here and is built again below.
    if (auto it = persistentPopupDict.find(popupType); it != persistentPopupDict.end())
        popup = it->second.Get();
    if (!popup) {
        auto found = PopupDict.find(popupType);
        if (found == PopupDict.end()) {
            // Remembers the kinds already reported for the life of the program, so a kind
            // requested over and over writes one error instead of flooding the log.
            static std::set<PopupType> reported;
            if (reported.insert(popupType).second)
                Engine::Log::Error(std::string("popups: no template for the kind ") +
                                   PopupTypeName(popupType));
            return nullptr;
        }
        Engine::Transform* parent = spawnTransform ? spawnTransform : &GetTransform();
        Engine::GameObject* go = Engine::Instantiate(found->second, parent);
        popup = go ? go->GetComponent<PopupBase>() : nullptr;
        if (!popup) {
            Engine::Log::Error("popups: the template '" + found->second + "' is not a popup");
            // The clone exists by now even though it is no popup, so it is removed rather than
            // left in the scene.
            if (go) Engine::Destroy(go);
            return nullptr;
        }
        go->GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
        go->GetTransform().SetLocalRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Listeners are connected before BuildPopup runs, so nothing raised during building is
        // missed.
        if (onBuilt) popup->OnBuilt.Connect(std::move(onBuilt));
        if (onOpened) popup->OnOpened.Connect(std::move(onOpened));
        if (onClosed) popup->OnClosed.Connect(std::move(onClosed));
        popup->BuildPopup();
    }
    popup->OnPopupOpened();
    // The second test leaves a live entry untouched; it is true for a kind never kept before,
    // since operator[] adds an empty reference, and for one whose popup is gone.
    if (popup->IsPersistent() && !persistentPopupDict[popupType].Get())
        persistentPopupDict[popupType] = popup;
    return popup;
}

// The popup is already open when the cast is made. Null can therefore also mean that the template
// carries another popup class, not just that nothing was opened.
template <class T>
T* PopupManager::LoadAs(PopupType type, Engine::Transform* spawn) {
    PopupBase* popup = LoadPopup(type, {}, {}, {}, spawn);
    return popup ? dynamic_cast<T*>(popup) : nullptr;
}

// Looks up with find, since operator[] would add an entry and cannot be used in a const method.
PopupBase* PopupManager::PersistentPopup(PopupType type) const {
    auto it = persistentPopupDict.find(type);
    return it == persistentPopupDict.end() ? nullptr : it->second.Get();
}

void PopupManager::NextPopup() {
    if (closingAll || popupQueue.empty()) return;
    const PopupType next = popupQueue.front();
    // The kind leaves the queue before it is opened, so a raise of LoadNextPopup during the
    // opening moves on to the following kind instead of opening this one twice.
    popupQueue.pop_front();
    LoadPopup(next);
}

OfferChoicePopup* PopupManager::OpenOfferChoice(bool ignoreLevelCheck) {
    if (!ignoreLevelCheck) {
        // Without a game flow or a save the level counts as 0, which fails the check for any limit
        // above 1.
        IGameFlow* gm = IGameFlow::Find();
        const ActiveSaveData* save = gm ? gm->ActiveSaveData() : nullptr;
        const int64_t level = save ? save->levelNumber : 0;
        // The saved number plus one is compared with the limit. With a limit of 3, a saved 1 gives
        // 2 and nothing opens, while a saved 2 gives 3 and the popup opens.
        if (level + 1 < OfferChoicePopupShowLevelNumber()) return nullptr;
    }
    OfferChoicePopup* choice = LoadAs<OfferChoicePopup>(PopupType::OfferChoice);
    if (choice) choice->SetUpgrade();
    return choice;
}

SpecialOfferPopup* PopupManager::OpenOfferPopupCentered2(std::shared_ptr<IPopupOffer> offer) {
    SpecialOfferPopup* popup = LoadAs<SpecialOfferPopup>(PopupType::OfferCentered2);
    if (popup) popup->SetUpgrade(std::move(offer));
    return popup;
}

SpecialOfferPopup* PopupManager::OpenOfferPopupCentered(std::shared_ptr<IPopupOffer> offer) {
    SpecialOfferPopup* popup = LoadAs<SpecialOfferPopup>(PopupType::OfferCentered);
    if (popup) popup->SetUpgrade(std::move(offer));
    return popup;
}

IPopup* PopupManager::OpenOfferPopupCentered(std::shared_ptr<CosmeticOfferRequest> offer) {
    if (!offer) return nullptr;
    // The cast to IPopupOffer names the other overload outright, the one that fills a
    // SpecialOfferPopup.
    return OpenOfferPopupCentered(
        std::static_pointer_cast<IPopupOffer>(std::make_shared<CosmeticPopupOffer>(offer)));
}

MiniOfferPopup* PopupManager::OpenMiniOfferPopup(std::shared_ptr<IPopupOffer> offer) {
    // An unset spawn transform is passed as null, and LoadPopup then uses the manager's own
    // transform as the parent.
    MiniOfferPopup* popup = LoadAs<MiniOfferPopup>(PopupType::MiniOffer, miniOfferSpawnTransform.Get());
    if (popup) popup->SetOffer(std::move(offer));
    return popup;
}

void PopupManager::OpenCooldownPopup(const ICooldownTarget& target, Chronometer& chronometer) {
    if (auto* popup = LoadAs<CooldownPopupBase>(PopupType::CooldownPopup, cooldownSpawnTransform.Get()))
        popup->SetCard(target, chronometer);
}

UpgradeReminderPopup* PopupManager::OpenUpgradeReminder(
    const std::vector<std::shared_ptr<UpgradeBase>>& upgrades) {
    UpgradeReminderPopup* popup = LoadAs<UpgradeReminderPopup>(PopupType::ReminderMenu);
    if (popup) popup->SetUpgrade(upgrades);
    return popup;
}

// Opens the same kind as OpenSpecialOfferPopup but returns the popup whatever its class; the
// upgrade is wrapped as an offer only if the popup can take one.
PopupBase* PopupManager::OpenUpgradeOffer(std::shared_ptr<UpgradeBase> upgrade) {
    PopupBase* popup = LoadPopup(PopupType::Offer);
    if (auto* offer = dynamic_cast<SpecialOfferPopup*>(popup))
        offer->SetUpgrade(std::make_shared<UpgradePopupOffer>(std::move(upgrade)));
    return popup;
}

SpecialOfferPopup* PopupManager::OpenSpecialOfferPopup(std::shared_ptr<IPopupOffer> offer) {
    SpecialOfferPopup* popup = LoadAs<SpecialOfferPopup>(PopupType::Offer);
    if (popup) popup->SetUpgrade(std::move(offer));
    return popup;
}

void PopupManager::OpenUpgradePopup() {
    LoadPopup(PopupType::PopupUpgrade);
}

UpgradePopupMenuBase* PopupManager::OpenUpgradePopupSingle(const std::string& title) {
    UpgradePopupMenuBase* menu = LoadAs<UpgradePopupMenuBase>(PopupType::PopupUpgradeSingle);
    if (menu) menu->ChangeTitle(TitleOrDefault(title));
    return menu;
}

UpgradePopupMenuBase* PopupManager::OpenUpgradePopupTabs(const std::string& title) {
    UpgradePopupMenuBase* menu = LoadAs<UpgradePopupMenuBase>(PopupType::PopupUpgrade);
    if (menu) menu->ChangeTitle(TitleOrDefault(title));
    return menu;
}

// The title overload opens the menu first and the filter is set afterwards, on the open menu. The
// overload for a list of types works the same way.
UpgradePopupMenuBase* PopupManager::OpenUpgradePopupSingle(UpgradeType type, const std::string& title) {
    UpgradePopupMenuBase* menu = OpenUpgradePopupSingle(title);
    if (menu) menu->SetByType(type);
    return menu;
}

UpgradePopupMenuBase* PopupManager::OpenUpgradePopupSingle(const std::vector<UpgradeType>& types,
                                                           const std::string& title) {
    UpgradePopupMenuBase* menu = OpenUpgradePopupSingle(title);
    if (menu) menu->SetByType(types);
    return menu;
}

void PopupManager::OpenLessonPopup() {
    LoadPopup(PopupType::LessonMenu);
}

void PopupManager::CloseLessonPopup() {
    // Without a lesson opened before there is nothing to close.
    if (PopupBase* lesson = PersistentPopup(PopupType::LessonMenu); lesson && lesson->IsOpen())
        lesson->OnPopupClosed();
}

// Only popups under this object are found, so one opened with an outside spawn transform stays
// open.
void PopupManager::CloseAllPopups() {
    // Closed from a list taken first, and with the queue held: closing one must not open the
    // next queued kind while the rest are being closed.
    std::vector<Engine::Ref<PopupBase>> snapshot;
    // References rather than plain pointers, because closing one popup may destroy another in the
    // list; a destroyed one reads as null and is passed over.
    for (PopupBase* p : GetGameObject().GetComponentsInChildren<PopupBase>(false)) snapshot.emplace_back(p);
    closingAll = true;
    for (auto& ref : snapshot)
        if (PopupBase* p = ref.Get(); p && p->IsOpen()) p->OnPopupClosed();
    // Raises of LoadNextPopup made while the flag was set are dropped, not replayed. The queue is
    // intact, and its next kind waits for a new raise.
    closingAll = false;
}

void PopupManager::OpenOneTimeSpecialOffer() {
    if (OneTimeSpecialOffer* offer = oneTimeSpecialOffer.Get()) offer->OpenPopup();
}

void PopupManager::CloseOneTimeSpecialOffer() {
    if (OneTimeSpecialOffer* offer = oneTimeSpecialOffer.Get()) offer->ClosePopup();
}

IPopup* PopupManager::OfferBonusFinished(int32_t levelScore, int32_t multiplier) {
    GenericOfferController* offers = FindService<GenericOfferController>();
    return offers ? offers->OfferBonusFinished(levelScore, multiplier) : nullptr;
}

// Starts only the clock and the later revert; applying the upgrade is left to the caller. Negative
// seconds count as 0. A null upgrade gives a null clock.
std::shared_ptr<Chronometer> PopupManager::StartTimedUpgrade(std::shared_ptr<UpgradeBase> upgrade,
                                                             int32_t seconds) {
    if (!upgrade) return nullptr;
    auto timed = std::make_unique<TimedUpgrade>();
    timed->upgrade = std::move(upgrade);
    timed->clock = std::make_shared<Chronometer>(*this, static_cast<float>(std::max(0, seconds)));
    // The plain pointer stays valid while the vector grows, because each entry lives on the heap
    // behind a unique_ptr and only the pointers move.
    TimedUpgrade* raw = timed.get();
    const float target = static_cast<float>(std::max(0, seconds));
    timed->endLink =
        timed->clock->OnChangeTime().Connect([this, raw, target](Chronometer::State&, float elapsed) {
            // With 30 seconds, a report of 29.9 returns here and the first report of 30 or more
            // ends the upgrade.
            if (elapsed < target) return;
            raw->endLink.Disconnect();
            // Copied out first, since the erase below destroys the entry and raw must not be used
            // after it. Reverting comes last, so code run by the revert no longer finds a clock
            // through TimedUpgradeClock.
            std::shared_ptr<UpgradeBase> upgradeToRevert = raw->upgrade;
            timedUpgrades.erase(
                std::remove_if(timedUpgrades.begin(), timedUpgrades.end(),
                               [raw](const std::unique_ptr<TimedUpgrade>& t) { return t.get() == raw; }),
                timedUpgrades.end());
            if (upgradeToRevert) upgradeToRevert->RevertUpgrade();
        });
    std::shared_ptr<Chronometer> clock = timed->clock;
    timedUpgrades.push_back(std::move(timed));
    return clock;
}

// If one key was started more than once, the clock of the earliest entry still running is
// returned.
std::shared_ptr<Chronometer> PopupManager::TimedUpgradeClock(const std::string& upgradeKey) const {
    for (const auto& t : timedUpgrades)
        if (t->upgrade && t->upgrade->UpgradeKeyName() == upgradeKey) return t->clock;
    return nullptr;
}

std::vector<PopupBase*> PopupManager::OpenPopups() const {
    std::vector<PopupBase*> out;
    for (const auto& ref : openPopups)
        if (PopupBase* p = ref.Get(); p && p->IsOpen()) out.push_back(p);
    return out;
}

// Counts each opening, so a persistent popup shown twice adds 2. Its old entry is removed before
// the new one is appended, which keeps entries unique and ordered by latest opening; dead
// references are swept out in the same pass.
void PopupManager::NotePopupOpened(PopupBase& popup) {
    ++popupsShown;
    openPopups.erase(
        std::remove_if(openPopups.begin(), openPopups.end(),
                       [&popup](const Engine::Ref<PopupBase>& r) { return !r.Get() || r.Get() == &popup; }),
        openPopups.end());
    openPopups.emplace_back(&popup);
}

void PopupManager::NotePopupClosed(PopupBase& popup) {
    openPopups.erase(
        std::remove_if(openPopups.begin(), openPopups.end(),
                       [&popup](const Engine::Ref<PopupBase>& r) { return !r.Get() || r.Get() == &popup; }),
        openPopups.end());
}

}  // namespace Game
