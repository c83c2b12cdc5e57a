/*
 * Plays presets as rumble on one SDL game controller that it holds open. Create starts the
 * controller subsystem and looks for a device; each Play first checks that the held one is still
 * attached, searches again if not, and then sends the preset's strengths and duration. A failed
 * rumble closes the device, so the next Play searches afresh.
 */
#include "services/haptics/sdl/SdlControllerRumble.h"

#include <SDL.h>

namespace Services {

namespace {
SDL_GameController* AsController(void* p) {
    return static_cast<SDL_GameController*>(p);
}
}  // namespace

std::unique_ptr<SdlControllerRumble> SdlControllerRumble::Create(std::string* why) {
    // SDL counts subsystem starts. On failure no object is made, so the destructor's quit is
    // matched by a start that succeeded.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (why) *why = std::string("controller subsystem: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlControllerRumble> rumble(new SdlControllerRumble());
    rumble->FindController();
    return rumble;
}

SdlControllerRumble::~SdlControllerRumble() {
    // The controller has to be closed while its subsystem is still running.
    Release();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlControllerRumble::Release() {
    if (controller) SDL_GameControllerClose(AsController(controller));
    controller = nullptr;
}

bool SdlControllerRumble::FindController() {
    // Lets SDL take in devices plugged in or removed since the last call before they are counted.
    SDL_GameControllerUpdate();
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            controller = c;
            return true;
        }
        // A controller without rumble is closed again; otherwise each search would leave another
        // handle open.
        SDL_GameControllerClose(c);
    }
    return false;
}

bool SdlControllerRumble::HasController() {
    if (controller && !SDL_GameControllerGetAttached(AsController(controller))) Release();
    return controller || FindController();
}

// Strengths are fractions of 65535: Failure's 0xC000 is 49152, about 75% on the low motor, for 240
// ms.
SdlControllerRumble::Pulse SdlControllerRumble::PulseOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::SoftImpact: return {0x1800, 0x4800, 45};
        case HapticPreset::MediumImpact: return {0x5000, 0x9000, 80};
        case HapticPreset::Success: return {0x2800, 0xB000, 110};
        case HapticPreset::Failure: return {0xC000, 0x5000, 240};
    }
    return {0, 0, 0};
}

void SdlControllerRumble::Play(HapticPreset preset) {
    if (!HasController()) return;
    const Pulse p = PulseOf(preset);
    // A controller that stopped answering is dropped and looked for again next time.
    if (SDL_GameControllerRumble(AsController(controller), p.low, p.high, p.milliseconds) != 0) Release();
}

}  // namespace Services
