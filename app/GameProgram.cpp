#include "app/GameProgram.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/UiPointerFeed.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/Assets.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsPrefabs.h"
#include "game/ads/StoreReview.h"
#include "game/analytics/PublisherEvents.h"
#include "game/analytics/StudioService.h"
#include "game/content/ContentPrefabs.h"
#include "game/content/LevelSet.h"
#include "game/content/UpgradePanels.h"
#include "game/core/BetweenScenesValueSetter.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LevelManager.h"
#include "game/core/ScreenLoader.h"
#include "game/core/bindings/GameManagerEventBinders.h"
#include "game/cosmetic/CosmeticCatalogue.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/cosmetic/CosmeticPrefabs.h"
#include "game/cosmetic/StorePrefabs.h"
#include "game/cosmetic/StoreUIManager.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/UpgradeAssets.h"
#include "game/economy/UpgradeManager.h"
#include "game/input/InputManager.h"
#include "game/level/Level.h"
#include "game/popups/PopupPrefabs.h"
#include "game/level/RemoteMaterialChanger.h"
#include "game/player/BallSettingsAssets.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/UIManager.h"
#include "game/presentation/camera/CameraManager.h"
#include "game/presentation/camera/CameraPrefabs.h"
#include "game/presentation/effects/CoinPrefab.h"
#include "game/presentation/effects/PlayFx.h"
#include "game/presentation/effects/PoolManager.h"
#include "game/presentation/sound/AudioManager.h"
#include "game/presentation/sound/HapticManager.h"
#include "game/presentation/sound/SoundBank.h"
#include "game/presentation/sound/SoundPrefabs.h"
#include "services/ads/AdsSettings.h"
#include "services/ads/SimulatedAdvertisingService.h"
#include "services/analytics/JsonLinesAnalytics.h"
#include "services/analytics/PublisherSettings.h"
#include "services/haptics/HapticsFactory.h"
#include "services/publisher/RemoteConfig.h"
#include "services/review/SimulatedReviewService.h"

namespace App {

using namespace Engine;

struct GameProgram::Services {
    Game::LevelSet levels;
    std::unique_ptr<::Services::JsonLinesAnalytics> analytics;
    std::unique_ptr<::Services::JsonLinesAttribution> attribution;
    std::unique_ptr<UiPointerFeed> pointerFeed;
    std::unique_ptr<Game::StudioService> studio;  // its end is the quit flush of the studio reports
    bool window = false;
    int onlyLevel = 0;
    std::string screen;
};

namespace {

std::filesystem::path LevelsFolder() {
    return Assets::Root() / "levels";
}

// The shipped levels, read once and kept while the folder's files stay as they were (each name,
// size and time of last change): one process may start many games one after another (the balance
// simulation plays thousands), and its worker processes inherit what their parent read.
const Game::LevelSet& ShippedLevels() {
    struct Stamp {
        std::string name;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written{};
        bool operator==(const Stamp&) const = default;
    };
    struct Cache {
        std::filesystem::path folder;
        std::vector<Stamp> stamps;
        Game::LevelSet set;
        bool valid = false;
    };
    static Cache cache;
    const std::filesystem::path folder = LevelsFolder();
    std::vector<Stamp> stamps;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code e;
        Stamp s{entry.path().filename().string(), entry.file_size(e), entry.last_write_time(e)};
        stamps.push_back(std::move(s));
    }
    std::sort(stamps.begin(), stamps.end(), [](const Stamp& a, const Stamp& b) { return a.name < b.name; });
    if (ec) stamps.clear();
    if (!cache.valid || ec || cache.folder != folder || cache.stamps != stamps) {
        cache.set = Game::LoadLevelSet(folder);
        cache.folder = folder;
        cache.stamps = std::move(stamps);
        cache.valid = !ec;
    }
    return cache.set;
}

// Opens a screen of the game by itself once the first level waits on its start panel, so that a
// picture of it can be taken without a finger.
class ScreenOpener final : public Component {
public:
    std::string screen;

protected:
    void Update() override {
        if (done) return;
        auto* state = VantorCore::GameStateHandler::Instance();
        Game::StoreUIManager* store = World::Current().Find<Game::StoreUIManager>();
        if (!state || state->CurrentState() != VantorCore::GameState::Init || !store || !store->IsInit() ||
            !World::Current().Find<Game::Level>())
            return;
        // The level sets up its start panel in its first frame; the screen goes over it after that.
        if (++framesWaited < 2) return;
        done = true;
        if (screen == "store") store->OpenStore();
        if (screen == "settings")
            if (auto* ui = World::Current().Find<VantorCore::BaseUIManager>()) ui->OpenSettings();
    }

private:
    bool done = false;
    int framesWaited = 0;
};

// The managers of the game scene, the game manager last: it collects the others when it wakes.
void BuildGameScene(Scene& scene, const Game::LevelSet& levels, int onlyLevel, const std::string& screen) {
    GameObject* managers = scene.CreateObject("Managers");
    managers->AddComponent<VantorCore::GameStateHandler>();
    auto* levelManager = managers->AddComponent<Game::LevelManager>();
    Game::ConfigureLevelManager(*levelManager, levels);
    if (onlyLevel > 0) {
        // One level, replayed, and no progress saved: the level manager's specific-level mode, over
        // the ordered levels followed by the random ones so that every shipped level can be picked.
        std::vector<std::string> every = levels.orderedPrefabs;
        every.insert(every.end(), levels.randomPrefabs.begin(), levels.randomPrefabs.end());
        levelManager->SetLevelList(std::move(every));
        levelManager->SetPlaySpecificLevel(true);
        levelManager->SetLevelToPlay(onlyLevel - 1);
    }
    managers->AddComponent<Game::ScoreManager>();
    std::vector<Game::UpgradeAssetError> upgradeErrors;
    managers->AddComponent<Game::UpgradeManager>()->SetAuthoredUpgrades(Game::UpgradeAssets::LoadFrameworkUpgrades(upgradeErrors));
    for (const auto& e : upgradeErrors) Log::Error("Upgrades: " + e.Message());
    managers->AddComponent<Game::CosmeticManager>();
    // Read by the game manager when it wakes, and by every level as it comes up.
    Game::AddShippedRemoteLooks(*managers->AddComponent<Game::RemoteMaterialChanger>());
    managers->AddComponent<Game::InputManager>();
    auto* pool = managers->AddComponent<Game::PoolManager>();
    Game::CoinPrefab::AddPool(*pool);

    Instantiate(Game::CameraPrefabs::Rig);
    GameObject* canvas = Instantiate(Game::ShellPrefabs::GameCanvas);
    if (auto* ui = canvas ? canvas->GetComponent<Game::UIManager>() : nullptr) {
        auto* money = ui->gameScoreText.Get();
        Game::CoinPrefab::CreateSpawner(*canvas, money ? money->GetComponent<Ui::RectTransform>() : nullptr);
    }
    Instantiate(Game::CosmeticPrefabs::SpecialOfferStand);
    Instantiate(Game::PopupPrefabs::PopupCanvas);
    Game::StorePrefabs::Create();
    if (!screen.empty()) scene.CreateObject("ScreenOpener")->AddComponent<ScreenOpener>()->screen = screen;
    scene.CreateObject("GameManager")->AddComponent<Game::GameManager>();
}

}  // namespace

std::vector<std::string> GameProgram::CheckContent() {
    std::vector<std::string> problems = ShippedLevels().ErrorLines();
    for (const auto& e : Game::BallSettingsAssets::ValidateShipped())
        problems.push_back(e.file + ": " + e.fieldPath + ": " + e.expected);
    for (const auto& e : Game::UpgradeAssets::ValidateShipped()) problems.push_back(e.Message());
    for (const auto& e : Game::CosmeticCatalogue::ValidateShipped()) problems.push_back(e.Message());
    return problems;
}

int GameProgram::ShippedLevelCount() {
    const Game::LevelSet& set = ShippedLevels();
    return static_cast<int>(set.orderedPrefabs.size() + set.randomPrefabs.size());
}

GameProgram::GameProgram(World& w, const GameOptions& options)
    : services(std::make_unique<Services>()), world(w) {
    services->window = options.window;
    services->onlyLevel = options.level;
    services->screen = options.screen;
    // Configure logs each of its problems itself.
    (void)::Services::RemoteConfig::Configure(options.remoteConfig, options.remoteOverrides);

    // Analytics and attribution go to the data folder; the publisher's secret never leaves memory.
    const auto data = DataFolder::Path();
    // Writes cut short by a crash leave their temporaries; the files they were for are whole.
    RemoveStaleTemporaries(data);
    const auto settings = ::Services::PublisherSettings::Load(data / "settings.json");
    services->analytics = std::make_unique<::Services::JsonLinesAnalytics>(data / "analytics.jsonl");
    services->analytics->WriteSessionHeader(settings.gameId, settings.HasSecret());
    services->attribution = std::make_unique<::Services::JsonLinesAttribution>(data / "attribution.jsonl");
    Game::PublisherEvents::SetPublisher(services->analytics.get());
    Game::PublisherEvents::SetAttribution(services->attribution.get());
    // The studio's event service, when settings.json or the environment name one.
    services->studio = Game::StudioService::Start(Game::VantorPlatformSettings::Load(data / "settings.json"));

    // The engine services every scene uses.
    auto& input = world.System<InputSystem>();
    auto& ui = world.System<Ui::UiSystem>();
    std::string fontError;
    if (!ui.LoadFonts(Assets::Path("fonts"), &fontError)) Log::Warning("interface fonts: " + fontError);
    world.System<PhysicsWorld>();
    world.System<AudioSystem>();
    services->pointerFeed = std::make_unique<UiPointerFeed>(input, ui);

    // Content and prefabs.
    services->levels = ShippedLevels();
    Game::RegisterLevelPrefabs(services->levels);
    Game::ShellPrefabs::Register();
    Game::UpgradePanels::Register();
    Game::PopupPrefabs::Register(Game::UpgradePanels::BuildChoiceButton);
    Game::SoundPrefabs::Register();
    Game::CameraPrefabs::Register();
    Game::CoinPrefab::Register();
    // Before the game canvas is built: the win screen takes in the reward progress panel.
    Game::CosmeticPrefabs::Register(*Game::CosmeticCatalogue::Shipped());
    Game::StorePrefabs::Register();
    Game::RegisterGameManagerEventBinders();
    Game::PlayFx::UseAudioManager<Game::AudioManager>();
    Game::PlayFx::UseHapticManager<Game::HapticManager>();
    Game::PlayFx::InstallLinks();

    // Adverts and the store review, simulated, for the whole run; before the sound, which listens
    // to the adverts to keep quiet while one is on screen.
    Game::AdsPrefabs::Register();
    {
        std::string scriptError;
        std::optional<::Services::AdScript> script =
            ::Services::AdScript::Parse(options.ads, {}, scriptError);
        if (!script) {
            Log::Warning("--ads: " + scriptError + "; the advertising service keeps its defaults");
            script = ::Services::AdScript{};
        }
        const auto adsSettings =
            ::Services::AdsSettings::Load(data / "settings.json", Assets::Path("settings.json"));
        Game::AdsPrefabs::CreatePersistent(
            std::make_shared<::Services::SimulatedAdvertisingService>(*script, data / "adverts.jsonl"),
            adsSettings.appKey);
        Game::StoreReview::SetService(
            std::make_shared<::Services::SimulatedReviewService>(data / "review.jsonl"));
    }

    // Sound and haptics live for the whole run, across scene loads. Making the clips takes longer
    // than everything else the first picture waits for, so the sound comes behind the logo (see
    // BeforeFrame). The page has one thread: the browser build makes the clips itself, once its
    // first frame is up. A program that waits with its sound (headless runs, simulations) makes
    // them only if it asks.
    soundBehindLogo = !options.soundLater;
    if (GameObject* haptics = Instantiate(Game::SoundPrefabs::HapticManager)) {
        if (auto* h = haptics->GetComponent<Game::HapticManager>())
            h->SetHaptics(::Services::CreateHaptics({.dataFolder = data, .rumble = options.window}));
        world.DontDestroyOnLoad(haptics);
    }

    world.Scenes().Register(LogoScene, [](Scene&) { Instantiate(Game::ShellPrefabs::LogoCanvas); });
    world.Scenes().Register(LoadingScene, [](Scene& scene) {
        GameObject* canvas = Instantiate(Game::ShellPrefabs::LoadingCanvas);
        auto* loader = scene.CreateObject("ScreenLoader")->AddComponent<Game::ScreenLoader>();
        loader->SetTargetSceneName(GameScene);
        loader->SetCanDelay(true);
        loader->SetCanvas(canvas);
        // Clears the loading flag a moment after the game scene is up; it survives the load itself.
        scene.CreateObject("BetweenScenes")->AddComponent<Game::BetweenScenesValueSetter>();
    });
    Services* s = services.get();
    world.Scenes().Register(GameScene, [s](Scene& scene) { BuildGameScene(scene, s->levels, s->onlyLevel, s->screen); });
}

GameProgram::~GameProgram() {
    Game::StoreReview::SetService(nullptr);
    Game::PlayFx::RemoveLinks();
    Game::PublisherEvents::ResetWiring();
}

void GameProgram::StartSound() {
    if (soundStarted) return;
    soundStarted = true;
    // Clips asked for while the worker makes them would be made twice.
    if (soundClips.valid()) soundClips.wait();
    if (GameObject* audio = Instantiate(Game::SoundPrefabs::AudioManager)) world.DontDestroyOnLoad(audio);
}

void GameProgram::BeforeFrame() {
    ++framesBegun;
    if (!soundBehindLogo || soundStarted) return;
#if !defined(__EMSCRIPTEN__)
    if (framesBegun == SoundClipsFrame) soundClips = Game::SoundBank::WarmUpInBackground();
#endif
    if (framesBegun >= SoundManagerFrame) StartSound();
}

void GameProgram::Start() {
    world.Scenes().LoadScene(LogoScene);
}

InputSystem& GameProgram::Input() {
    return world.System<InputSystem>();
}
Ui::UiSystem& GameProgram::Ui() {
    return world.System<Ui::UiSystem>();
}

}  // namespace App
