/*
 * Gives each sound test its own world and data folder, and offers helpers to pull audio from the
 * mixer and measure its loudness. SetUp clears the singletons and the clock before it creates the
 * world, so nothing from an earlier test is found there. A test then usually makes the manager,
 * runs frames and passes the result of Mix to Rms or MaxAbs.
 */
#include "SoundFixture.h"

#include <cmath>
#include <random>

#include "engine/core/Prefabs.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "game/core/Singleton.h"
#include "game/presentation/sound/SoundPrefabs.h"

namespace SoundTests {

void SoundFixture::SetUp() {
    // Random folder names keep test processes running side by side apart.
    std::random_device device;
    dataFolder = std::filesystem::temp_directory_path() /
                 ("vantor-sound-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(dataFolder);
    Engine::DataFolder::SetOverride(dataFolder);
    VantorCore::Singleton::RemoveAll();
    Engine::Time::Reset();
    world = std::make_unique<Engine::World>();
    Mixer().UseDeviceClock(true);
    Game::SoundPrefabs::Register();
}

void SoundFixture::TearDown() {
    // The world goes first, while the prefabs and the folder override are still in place.
    world.reset();
    VantorCore::Singleton::RemoveAll();
    Game::SoundPrefabs::Unregister();
    Engine::DataFolder::ClearOverride();
    std::error_code ec;
    // With an error code, a failed delete does not throw.
    std::filesystem::remove_all(dataFolder, ec);
}

std::vector<float> SoundFixture::Mix(int frames) {
    // Two floats per frame: 480 frames give 960 values.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    Mixer().Mix(out.data(), frames);
    return out;
}

Game::AudioManager& SoundFixture::MakeAudioManager() {
    Engine::GameObject* go = Engine::Instantiate(Game::SoundPrefabs::AudioManager);
    auto* manager = go->GetComponent<Game::AudioManager>();
    manager->Initialize();
    return *manager;
}

float Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float MaxAbs(const std::vector<float>& samples) {
    float m = 0;
    for (float s : samples) m = std::max(m, std::fabs(s));
    return m;
}

}  // namespace SoundTests
