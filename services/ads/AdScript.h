#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Services {

// How the simulated advertising service behaves: the chance that a load finds an advert (fill),
// that a loaded advert fails to play (fail), that a scripted player closes an advert early (skip),
// and its timings in seconds. The same script and seed give the same adverts.
struct AdScript {
    double fill = 0.9;
    double fail = 0.05;
    double skip = 0.0;
    double initSeconds = 1.0;
    double loadSeconds = 2.0;
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 10.0;
    uint32_t seed = 1;

    // "fill=0.8,fail=0.1,skip=0.2" (also init, load, inter, rewarded, seed); keys left out keep
    // the values of `base`. On a bad key or value, `error` names it and nothing is returned.
    static std::optional<AdScript> Parse(std::string_view text, const AdScript& base, std::string& error);
    std::string Describe() const;
};

}  // namespace Services
