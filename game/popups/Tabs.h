/*
 * Declares a tab strip: the group holds the selection, its buttons report pointer events to it,
 * and each button points at the page it shows. The group finds its buttons through tabButtonList,
 * while a button learns its group only when BuildButton runs. The upgrade menu's variants add a
 * picture to the button and a list of upgrade kinds to the page.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Image.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/economy/UpgradeBase.h"

namespace Game {

// A label a tab button carries.
enum class TabType : int32_t { Player = 0, Water = 1, Dept = 2 };

class TabGroupBase;

// A page a tab opens.
class TabPageBase : public Engine::Component {
public:
    virtual void BuildPage() {}
    // Runs again when the selected tab is pressed once more, with no OnPageClosed in between, so
    // an override must bear repeats.
    virtual void OnPageOpened() {}
    // ResetButtons also calls this for pages that are already closed, so it can come several times
    // in a row.
    virtual void OnPageClosed() {}
};

class GenderTabPage : public TabPageBase {
public:
    Engine::Ref<Engine::Transform> cardSpawnRoot;
    Engine::Transform* CardSpawnRoot() const { return cardSpawnRoot.Get(); }
};

// A tab: selects its page as the finger goes down on it, and its group closes the others.
class TabButtonBase : public Engine::Component {
public:
    Engine::Ref<TabPageBase> tabPage;
    // UpgradePopupMenuBase::SetTabGroup compares this to find the tab to open.
    TabType currentTabType = TabType::Player;

    TabType CurrentTabType() const { return currentTabType; }
    Engine::Ui::Button* Button() const { return button.Get(); }
    TabGroupBase* Group() const { return group.Get(); }

    virtual void BuildButton(TabGroupBase& owner);
    virtual void OnPointerEnter();
    virtual void OnPointerExit();
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void ActivateButton();
    virtual void DeActiveButton();
    virtual void EnableHighlightButton() {}
    virtual void DisableHighlightButton() {}
    // Selection has already happened on pointer down; a click only reaches OnTabClicked, which
    // does nothing in the base group.
    void OnPointerClick();

protected:
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Ui::Button> button;
    // Unset until BuildButton; the pointer handlers do nothing without it.
    Engine::Ref<TabGroupBase> group;
    Engine::ScopedConnection downLink;
    Engine::ScopedConnection upLink;
    Engine::ScopedConnection clickLink;
};

class TabGroupBase : public Engine::Component {
public:
    // Fill it before Awake: a button added afterwards stays unwired until BuildButtons runs again.
    // The first entry is the tab opened at the start.
    std::vector<Engine::Ref<TabButtonBase>> tabButtonList;
    const std::vector<Engine::Ref<TabButtonBase>>& TabButtonList() const { return tabButtonList; }
    TabButtonBase* SelectedTabButton() const { return selectedTabButton.Get(); }

    virtual void BuildButtons();
    virtual void OnTabEnter(TabButtonBase& b);
    virtual void OnTabExit(TabButtonBase& b);
    virtual void OnTabDown(TabButtonBase& b);
    virtual void OnTabUp(TabButtonBase& b);
    virtual void OnTabClicked(TabButtonBase&) {}
    virtual void ResetButtons();

protected:
    void Awake() override { BuildButtons(); }

private:
    // The one button whose page ResetButtons leaves open.
    Engine::Ref<TabButtonBase> selectedTabButton;
};

// The upgrade menu's tab, drawn in its active or resting picture.
class UpgradeTabButton : public TabButtonBase {
public:
    Engine::ImagePtr activeSprite;
    Engine::ImagePtr deActiveSprite;
    Engine::Ref<Engine::Ui::Image> buttonImage;
    void ActivateButton() override;
    void DeActiveButton() override;
};

// A page of the upgrade menu: the upgrade kinds it holds and where their cards go.
class UpgradeTabPage : public TabPageBase {
public:
    // Consulted only when the menu uses tabs; without them a card's page does not depend on its
    // kind.
    std::vector<UpgradeType> upgradeTypeList;
    Engine::Ref<Engine::Transform> upgradeCardSpawnRoot;
    const std::vector<UpgradeType>& UpgradeTypeList() const { return upgradeTypeList; }
    Engine::Transform* UpgradeCardSpawnRoot() const { return upgradeCardSpawnRoot.Get(); }
};

}  // namespace Game
