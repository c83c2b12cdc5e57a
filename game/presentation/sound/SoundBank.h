#pragma once

#include <future>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Game {

// Every clip of the game, synthesised in code at load (the game ships no recorded sound).
class SoundBank {
public:
    enum class List { Sfx, SoundTrack, Ui };

    struct Entry {
        std::string name;
        List list;
        double seconds;  // the clip's length
        bool loops;      // made to repeat without a seam
    };

    // What the bank makes, in list order.
    static const std::vector<Entry>& Catalogue();

    // One clip by name; null for a name the bank does not know. Clips are made on first request
    // and shared afterwards.
    static Engine::AudioClipPtr Clip(const std::string& name);
    // The clips of one list, in catalogue order.
    static std::vector<Engine::AudioClipPtr> Clips(List list);

    // The soundtrack's shape: 8 bars of 4/4.
    static constexpr int SoundtrackBars = 8;
    static constexpr double SoundtrackTempo = 120.0;  // beats per minute
    static double SoundtrackSeconds() { return SoundtrackBars * 4 * 60.0 / SoundtrackTempo; }

    // Makes every clip now (about 70 ms in an optimised build), or on a worker thread so the logo
    // scene's wait hides it; clips asked for meanwhile are made on the spot and the same.
    static void WarmUp();
    static std::future<void> WarmUpInBackground();

    // Drops the made clips (tests measure a fresh make).
    static void ClearCache();
};

// The synthesised pieces, one function per clip family (SoundEffects.cpp, SoundtrackLoop.cpp).
namespace SoundMakers {
Engine::AudioClipPtr Make(const std::string& name, double seconds);
Engine::AudioClipPtr Soundtrack(const std::string& name);
}  // namespace SoundMakers

}  // namespace Game
