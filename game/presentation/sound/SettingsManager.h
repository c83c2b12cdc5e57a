#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteFactory.h"
#include "game/core/GameState.h"
#include "game/core/PlayerPreferencesData.h"

namespace Game {

class AudioManager;
class HapticManager;

// The settings panel: three switches (sound, music, vibration) and the way out. Each switch shows
// openImg with "OPEN" while its function is on and closeImg with "CLOSED" while it is off; a click
// flips it and raises its event, and the start-up wiring applies and stores the new value.
class SettingsManager : public Engine::Component {
public:
    static constexpr const char* Open = "OPEN";
    static constexpr const char* Closed = "CLOSED";

    // Authored.
    Engine::Ui::SlicedSprite openImg;
    Engine::Ui::SlicedSprite closeImg;
    Engine::Ref<Engine::Ui::Button> soundButton;
    Engine::Ref<Engine::Ui::Button> musicButton;
    Engine::Ref<Engine::Ui::Button> hapticButton;
    Engine::Ref<Engine::Ui::Button> exitButton;
    Engine::Ref<Engine::Ui::Button> exitButton2;
    Engine::Ref<Engine::Ui::Button> sendSaveButton;  // not driven
    Engine::Ref<Engine::Ui::Label> soundButtonText;
    Engine::Ref<Engine::Ui::Label> musicButtonText;
    Engine::Ref<Engine::Ui::Label> hapticButtonText;
    // Optional icons beside the switches: a speaker that is crossed out while its sound is off, and
    // a vibration mark that dims.
    Engine::Ref<Engine::Ui::Image> soundIcon;
    Engine::Ref<Engine::Ui::Image> musicIcon;
    Engine::Ref<Engine::Ui::Image> hapticIcon;
    // What CloseUI hides: this object unless set (a holder the panel was put in, for example).
    Engine::Ref<Engine::GameObject> panelRoot;

    bool SoundDisabled() const { return soundDisabled; }
    bool MusicDisabled() const { return musicDisabled; }
    bool HapticDisabled() const { return hapticDisabled; }

    // Reads the three switches from the preference store, shows them and hands them to the managers
    // (either may be absent).
    void SetButtonStatusOnInitialize(PlayerPreferencesData& prefsData, AudioManager* audioManager,
                                     HapticManager* hapticManager);
    void CloseUI();

    // What the buttons do.
    void SoundButtonClicked();
    void MusicButtonClicked();
    void HapticButtonClicked();
    void ExitButtonClicked();
    // The state the game was in when the panel came up; its close goes back to it.
    VantorCore::GameState StateAtOpening() const { return stateAtOpening; }

    Engine::Event<Engine::Component&> OnSoundButtonClicked;
    Engine::Event<Engine::Component&> OnMusicButtonClicked;
    Engine::Event<Engine::Component&> OnHapticButtonClicked;
    Engine::Event<Engine::Component&> OnExitButtonClicked;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    enum class Switch { Sound, Music, Haptic };
    void Show(Switch which, bool disabled);
    void ListenToGameState();
    void RememberStateAtOpening();

    VantorCore::GameState stateAtOpening = VantorCore::GameState::Init;
    bool soundDisabled = false;
    bool musicDisabled = false;
    bool hapticDisabled = false;
    Engine::Subscriptions buttonWiring;  // for the panel's life, not only while shown
};

// The start-up wiring of the panel's switches: a flipped switch goes to its manager and into the
// preference store. Managers are held weakly; a missing one is skipped.
void BindSettingsPanel(SettingsManager& settings, AudioManager* audioManager, HapticManager* hapticManager,
                       Engine::PreferenceStore& store);

}  // namespace Game
