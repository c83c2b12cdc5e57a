#pragma once

#include <memory>
#include <string>

namespace Services {
class IAdvertisingService;
}

namespace Game {
class AdsManager;
}

namespace Game::AdsPrefabs {

inline constexpr const char* AdScreenCanvas = "Ads/AdScreen";
inline constexpr const char* BannerCanvas = "Ads/Banner";
inline constexpr const char* RatePromptCanvas = "Ads/RatePrompt";

// Registers the advert screen, the banner frame, the rating prompt and the win screen's meter.
void Register();

// The ads manager and its screens, for the whole run (they survive scene loads). Null when the
// remote switch "mt_destroy_ads" removes adverts.
AdsManager* CreatePersistent(std::shared_ptr<Services::IAdvertisingService> service, std::string appKey);

}  // namespace Game::AdsPrefabs
