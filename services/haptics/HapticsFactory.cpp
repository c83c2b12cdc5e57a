/*
 * Builds the haptics object the game plays through: a fan-out holding the recorder and, when
 * compiled in and asked for, a controller's rumble.
 */
#include "services/haptics/HapticsFactory.h"

#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Log.h"
#include "services/haptics/FanOutHaptics.h"

#if VANTOR_HAPTICS_SDL
#include "services/haptics/sdl/SdlControllerRumble.h"
#endif

namespace Services {

bool RumbleSupported() {
    return VANTOR_HAPTICS_SDL != 0;
}

std::shared_ptr<IHaptics> CreateHaptics(const HapticsOptions& options) {
    const std::filesystem::path folder = options.dataFolder.empty() ? Engine::DataFolder::Path() : options.dataFolder;
    auto fan = std::make_shared<FanOutHaptics>();
    // The recorder is added first, so a preset is handed to the log before any controller rumbles.
    fan->Add(std::make_unique<RecordingHaptics>(folder / RecordingHaptics::FileName, options.seconds));
#if VANTOR_HAPTICS_SDL
    // A failed start only costs the rumble: the reason is logged and the fan-out is returned with
    // the recorder alone.
    if (options.rumble) {
        std::string why;
        if (auto rumble = SdlControllerRumble::Create(&why))
            fan->Add(std::move(rumble));
        else
            Engine::Log::Info("haptics: no controller rumble (" + why + "); presets are recorded only");
    }
#endif
    return fan;
}

}  // namespace Services
