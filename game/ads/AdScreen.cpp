/*
 * Mirrors the advertising service into the interface by polling it each update. AdScreen stores no
 * advert state: its close button only tells the service, and the card hides at the next Refresh
 * that finds no advert. Banner switches its frame through ads manager events, while the creative
 * inside it is polled.
 */
#include "game/ads/AdScreen.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdsManager.h"
#include "game/remote/MonetizationRemoteKeys.h"
#include "game/remote/PublisherExtension.h"

namespace Game {

namespace {

// Null without an ads manager as well as without a service, so callers test one pointer.
Services::IAdvertisingService* Sdk() {
    AdsManager* ads = AdsManager::Instance();
    return ads ? ads->Service() : nullptr;
}

// A few bright backgrounds an advert card picks from.
Engine::Color LookColor(uint32_t look) {
    static const Engine::Color colors[] = {{0.20f, 0.55f, 0.95f, 1.0f},
                                           {0.95f, 0.45f, 0.30f, 1.0f},
                                           {0.35f, 0.75f, 0.45f, 1.0f},
                                           {0.65f, 0.40f, 0.90f, 1.0f},
                                           {0.95f, 0.70f, 0.20f, 1.0f}};
    return colors[look % 5];
}

}  // namespace

bool AdScreen::Shown() const {
    const Engine::GameObject* r = root.Get();
    return r && r->ActiveSelf();
}

void AdScreen::Start() {
    // The handler captures nothing and looks the service up at click time, so it holds no pointer
    // that could go stale.
    if (Engine::Ui::Button* close = closeButton.Get())
        subscriptions += close->onClick.Connect([] {
            if (Services::IAdvertisingService* sdk = Sdk()) sdk->CloseAdvert();
        });
    Refresh();
}

void AdScreen::Update() {
    Refresh();
}

void AdScreen::Refresh() {
    Services::IAdvertisingService* sdk = Sdk();
    const Services::AdvertOnScreen* ad = sdk ? sdk->OnScreen() : nullptr;
    Engine::GameObject* r = root.Get();
    if (!r) return;
    if (r->ActiveSelf() != (ad != nullptr)) r->SetActive(ad != nullptr);
    if (!ad) return;
    const bool rewarded = ad->kind == Services::AdKind::Rewarded;
    if (Engine::Ui::Image* bg = background.Get()) bg->color = LookColor(ad->look);
    // Takes the quotient where the background takes the remainder: look 8 gives background colour
    // 3 and art colour 8 / 5 + 1 = 2.
    if (Engine::Ui::Image* a = art.Get()) a->color = LookColor(ad->look / 5 + 1);
    if (Engine::Ui::Label* k = kindText.Get()) k->SetText(rewarded ? "REWARDED ADVERT" : "ADVERT");
    if (Engine::Ui::Label* b = brandText.Get()) b->SetText(ad->brand);
    // Rounded up, so 2.1 seconds left reads 3, and 0 appears only when no time is left.
    const int left = static_cast<int>(std::ceil(ad->SecondsLeft()));
    if (Engine::Ui::Label* c = countdownText.Get()) {
        if (ad->Done())
            c->SetText(rewarded ? "Reward earned! Close to collect" : "Close the advert to go on");
        else
            c->SetText(rewarded ? "Reward in " + std::to_string(left) + " s (closing now skips it)"
                                : "Advert ends in " + std::to_string(left) + " s");
    }
    // With 12 of 30 seconds left the ring is 0.4 full; an advert of zero length gets an empty ring
    // instead of a division by zero.
    if (Engine::Ui::Image* ring = countdownRing.Get())
        ring->fillAmount = ad->seconds > 0 ? static_cast<float>(ad->SecondsLeft() / ad->seconds) : 0.0f;
}

bool Banner::EnableBannerCanvas() {
    return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::EnableBannerCanvas, true);
}

void Banner::Start() {
    if (Engine::GameObject* r = root.Get()) r->SetActive(false);
    AdsManager* ads = AdsManager::Instance();
    if (ads) {
        if (ads->IsAdsInit()) {
            isInit = true;
            ActivateBanner();
        } else {
            initLink = ads->OnAdsInitAction().Connect([this] { ActivateBanner(); });
        }
    } else {
        ActivateBanner();
    }
    // Tested after activation, so a switched-off banner hides the whole object whatever
    // ActivateBanner did to root.
    if (!EnableBannerCanvas()) {
        if (ads && !ads->IsAdsDisabled) disabledLink.Disconnect();
        GetGameObject().SetActive(false);
    }
}

void Banner::ActivateBanner() {
    if (Engine::GameObject* r = root.Get()) r->SetActive(true);
    AdsManager* ads = AdsManager::Instance();
    if (ads) {
        if (!ads->IsAdsDisabled) {
            // Dropped before connecting again, so a repeated activation leaves one handler.
            disabledLink.Disconnect();
            disabledLink = ads->OnAdsDisabled.Connect([this] { DisableBanner(); });
        } else {
            GetGameObject().SetActive(false);
        }
    }
    referencePixelsPerUnit = 115.0f;
    // Makes activation from the init event one-shot. The link is cut inside its own handler, so
    // the signal must allow that. With isInit set, Start made no link.
    if (ads && !isInit) initLink.Disconnect();
}

void Banner::DisableBanner() {
    if (AdsManager* ads = AdsManager::Instance()) {
        // Follows the flag, not the mere fact of the event: the object stays on if adverts are
        // still enabled.
        GetGameObject().SetActive(!ads->IsAdsDisabled);
        disabledLink.Disconnect();
    }
}

void Banner::Update() {
    Services::IAdvertisingService* sdk = Sdk();
    const bool shown = sdk && sdk->BannerShown();
    if (Engine::GameObject* c = creative.Get(); c && c->ActiveSelf() != shown) c->SetActive(shown);
}

// Both handlers capture this, so they must be cut before the component goes.
void Banner::OnDestroy() {
    initLink.Disconnect();
    disabledLink.Disconnect();
}

}  // namespace Game
