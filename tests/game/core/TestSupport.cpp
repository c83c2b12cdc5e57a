/*
 * Builds and removes the surroundings of a game test: a temporary data folder, emptied shared
 * state and a new world, with helpers for prefabs, remote values and files. SetUp resets the
 * shared state before it creates the world. TearDown destroys the world first, so objects that go
 * away with it still find the registry and the data folder in place.
 */
#include "TestSupport.h"

#include <fstream>
#include <iterator>
#include <random>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "game/core/Singleton.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/UIManager.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/RemoteConfig.h"

namespace GameCoreTests {

void CoreFixture::SetUp() {
    std::random_device device;
    // Two random numbers in the name make it unlikely that test processes running side by side
    // share a folder.
    dataFolder = std::filesystem::temp_directory_path() /
                 ("vantor-gamecore-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(dataFolder);
    Engine::DataFolder::SetOverride(dataFolder);
    VantorCore::Singleton::RemoveAll();
    Services::RemoteConfig::Reset();
    Game::PublisherExtension::ClearCaches();
    Engine::ClearAtomicWriteFault();
    Engine::Time::Reset();
    world = std::make_unique<Engine::World>();
    Game::ShellPrefabs::Register();
}

Game::UIManager* CoreFixture::AddInterface() {
    Engine::GameObject* canvas = Engine::Instantiate(Game::ShellPrefabs::GameCanvas);
    // Gives null when the canvas could not be instantiated, so a caller has to check before using
    // the result.
    return canvas ? canvas->GetComponent<Game::UIManager>() : nullptr;
}

void CoreFixture::TearDown() {
    world.reset();
    VantorCore::Singleton::RemoveAll();
    // Goes by the names that RegisterPrefab noted. The shell prefabs from SetUp were registered
    // directly and are not in this list.
    for (const auto& name : prefabNames) Engine::Prefabs::Unregister(name);
    Engine::ClearAtomicWriteFault();
    Services::RemoteConfig::Reset();
    Game::PublisherExtension::ClearCaches();
    Engine::DataFolder::ClearOverride();
    std::error_code ec;
    // This overload reports a failure through ec and does not throw, so a file that cannot be
    // deleted does not fail the test.
    std::filesystem::remove_all(dataFolder, ec);
}

void CoreFixture::RegisterPrefab(const std::string& name, Engine::Prefabs::Builder builder) {
    Engine::Prefabs::Register(name, std::move(builder));
    prefabNames.push_back(name);
}

void CoreFixture::RegisterLevel(const std::string& name) {
    RegisterPrefab(name, [](Engine::GameObject& root) { root.AddComponent<TestLevel>(); });
}

void CoreFixture::RegisterLevels(const std::vector<std::string>& names) {
    for (const auto& n : names) RegisterLevel(n);
}

void CoreFixture::SetRemote(const std::vector<std::string>& overrides) {
    Services::RemoteConfig::Configure(std::nullopt, overrides);
    Game::PublisherExtension::ClearCaches();
}

std::filesystem::path CoreFixture::SavePath() const {
    return dataFolder / "SaveFile.vantor";
}

std::string CoreFixture::ReadBytes(const std::filesystem::path& path) const {
    // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string,
    // just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CoreFixture::WriteBytes(const std::filesystem::path& path, const std::string& bytes) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::filesystem::path> CoreFixture::FilesStartingWith(const std::string& prefix) const {
    std::vector<std::filesystem::path> out;
    // rfind with position 0 can match at the start only, which makes it a prefix test. The order
    // of the result is the directory iterator's, which is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    return out;
}

}  // namespace GameCoreTests
