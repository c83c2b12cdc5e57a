/*
 * Routes a tab button's pointer events to its group, which holds the selection and has pages
 * opened or closed. BuildButtons wires the listed buttons and then selects the first through
 * OnTabDown, the same path a press takes. Enter, exit, down and up all run ResetButtons, which
 * closes the page of every listed tab but the selected one.
 */
#include "game/popups/Tabs.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace Game {

void TabButtonBase::BuildButton(TabGroupBase& owner) {
    group = &owner;
    button = GetComponent<Engine::Ui::Button>();
    // Dropped first, so a rebuild that finds no Button keeps no link to the old one.
    downLink.Disconnect();
    upLink.Disconnect();
    clickLink.Disconnect();
    if (Engine::Ui::Button* b = button.Get()) {
        downLink = b->onPointerDown.Connect([this] { OnPointerDown(); });
        upLink = b->onPointerUp.Connect([this] { OnPointerUp(); });
        clickLink = b->onClick.Connect([this] { OnPointerClick(); });
    }
}

void TabButtonBase::OnDestroy() {
    downLink.Disconnect();
    upLink.Disconnect();
    clickLink.Disconnect();
}

void TabButtonBase::OnPointerEnter() {
    if (TabGroupBase* g = group.Get()) g->OnTabEnter(*this);
}
void TabButtonBase::OnPointerExit() {
    if (TabGroupBase* g = group.Get()) g->OnTabExit(*this);
}
void TabButtonBase::OnPointerDown() {
    if (TabGroupBase* g = group.Get()) g->OnTabDown(*this);
}
void TabButtonBase::OnPointerUp() {
    if (TabGroupBase* g = group.Get()) g->OnTabUp(*this);
}
void TabButtonBase::OnPointerClick() {
    if (TabGroupBase* g = group.Get()) g->OnTabClicked(*this);
}

void TabButtonBase::ActivateButton() {
    TabPageBase* page = tabPage.Get();
    if (!page) return;
    // Activated before OnPageOpened so the hook runs on an active page; DeActiveButton mirrors the
    // order.
    page->GetGameObject().SetActive(true);
    page->OnPageOpened();
}

void TabButtonBase::DeActiveButton() {
    TabPageBase* page = tabPage.Get();
    if (!page) return;
    page->OnPageClosed();
    page->GetGameObject().SetActive(false);
}

void TabGroupBase::BuildButtons() {
    for (auto& ref : tabButtonList)
        if (TabButtonBase* b = ref.Get()) b->BuildButton(*this);
    // On the first build nothing is selected yet, so the reset inside OnTabDown closes every
    // listed tab's page before the first one opens.
    if (!tabButtonList.empty())
        if (TabButtonBase* first = tabButtonList.front().Get()) OnTabDown(*first);
}

void TabGroupBase::ResetButtons() {
    for (auto& ref : tabButtonList) {
        TabButtonBase* b = ref.Get();
        if (b && b != selectedTabButton.Get()) b->DeActiveButton();
    }
}

void TabGroupBase::OnTabEnter(TabButtonBase& b) {
    ResetButtons();
    if (!selectedTabButton || selectedTabButton.Get() != &b) b.EnableHighlightButton();
}

void TabGroupBase::OnTabExit(TabButtonBase& b) {
    ResetButtons();
    b.DisableHighlightButton();
}

void TabGroupBase::OnTabDown(TabButtonBase& b) {
    ResetButtons();
    b.ActivateButton();
    // Set last, so the reset above still spares the previous tab. Going from A to B, A's page
    // closes at the next reset, such as the one in OnTabUp, not here.
    selectedTabButton = &b;
}

void TabGroupBase::OnTabUp(TabButtonBase&) {
    ResetButtons();
}

void UpgradeTabButton::ActivateButton() {
    // The base returns early when there is no page, yet the picture still changes.
    TabButtonBase::ActivateButton();
    if (Engine::Ui::Image* image = buttonImage.Get()) image->sprite = activeSprite;
}

void UpgradeTabButton::DeActiveButton() {
    TabButtonBase::DeActiveButton();
    if (Engine::Ui::Image* image = buttonImage.Get()) image->sprite = deActiveSprite;
}

}  // namespace Game
