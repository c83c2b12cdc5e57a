/*
 * Builds and clears the surroundings of one presentation test: a temporary data folder, an empty
 * service registry, a reset clock, a world with fonts, and the shell prefabs. Tap sends pointer
 * events to the interface system.
 */
#include "PresentationFixture.h"

#include <random>

#include "engine/core/Prefabs.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "game/core/Singleton.h"
#include "game/presentation/ShellPrefabs.h"

namespace PresentationTests {

void PresentationFixture::SetUp() {
    std::random_device device;
    // Two random numbers in the name keep test processes running side by side out of each other's
    // folders.
    dataFolder = std::filesystem::temp_directory_path() /
                 ("vantor-presentation-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(dataFolder);
    Engine::DataFolder::SetOverride(dataFolder);
    VantorCore::Singleton::RemoveAll();
    Engine::Time::Reset();
    world = std::make_unique<Engine::World>();
    Ui().SetScreenSize(1080, 1920);
    std::string error;
    // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
    ASSERT_TRUE(Ui().LoadFonts(VANTOR_FONTS_DIR, &error)) << error;
    Game::ShellPrefabs::Register();
}

void PresentationFixture::TearDown() {
    // The world goes first, so its components are destroyed while services, prefabs and the data
    // folder still exist.
    world.reset();
    VantorCore::Singleton::RemoveAll();
    for (const char* name : {Game::ShellPrefabs::GameCanvas, Game::ShellPrefabs::LogoCanvas,
                             Game::ShellPrefabs::LoadingCanvas, Game::ShellPrefabs::FloatingText,
                             Game::ShellPrefabs::ComboText, Game::ShellPrefabs::FloatingCanvas})
        Engine::Prefabs::Unregister(name);
    Engine::DataFolder::ClearOverride();
    std::error_code ec;
    // The error_code overload does not throw, so a file that cannot be deleted does not fail the
    // test.
    std::filesystem::remove_all(dataFolder, ec);
}

void PresentationFixture::Tap(const Engine::GameObject& element, int finger) {
    const auto* rt = element.GetComponent<Engine::Ui::RectTransform>();
    ASSERT_NE(rt, nullptr) << element.Name();
    // The rect is only known after a layout, so run a frame first. A failed ASSERT leaves just
    // this helper; the calling test goes on.
    ASSERT_TRUE(rt->LaidOut()) << element.Name() << " was never drawn";
    Tap(rt->ScreenRect().Center(), finger);
}

void PresentationFixture::Tap(Engine::Vec2 screenPoint, int finger) {
    Ui().PointerDown(finger, screenPoint);
    Ui().PointerUp(finger, screenPoint);
}

}  // namespace PresentationTests
