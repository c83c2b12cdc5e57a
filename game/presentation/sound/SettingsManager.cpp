/*
 * Runs the settings panel's switches and exits, and returns the game to the state it was opened
 * from. A click flips a flag, redraws the switch and raises an event; the handlers connected by
 * BindSettingsPanel then pass the value to the manager and write it to the preference store.
 * SetButtonStatusOnInitialize goes the other way, from store to panel and managers, and raises no
 * event, so loading does not write back.
 */
#include "game/presentation/sound/SettingsManager.h"

#include "game/core/GameStateHandler.h"
#include "game/presentation/sound/AudioManager.h"
#include "game/presentation/sound/HapticManager.h"

namespace Game {

namespace {
constexpr int IconPixels = 96;
}  // namespace

// An unset button is skipped, so a layout may leave some out. Both exit buttons run the same
// handler.
void SettingsManager::Awake() {
    if (auto* b = soundButton.Get()) buttonWiring += b->onClick.Connect([this] { SoundButtonClicked(); });
    if (auto* b = musicButton.Get()) buttonWiring += b->onClick.Connect([this] { MusicButtonClicked(); });
    if (auto* b = hapticButton.Get()) buttonWiring += b->onClick.Connect([this] { HapticButtonClicked(); });
    if (auto* b = exitButton.Get()) buttonWiring += b->onClick.Connect([this] { ExitButtonClicked(); });
    if (auto* b = exitButton2.Get()) buttonWiring += b->onClick.Connect([this] { ExitButtonClicked(); });
}

void SettingsManager::OnDestroy() {
    buttonWiring.Clear();
}

void SettingsManager::Start() {
    // The first subscription is made here. OnEnable subscribes only once HasStarted() is true, so
    // the first showing does not connect twice.
    ListenToGameState();
}

void SettingsManager::OnEnable() {
    RememberStateAtOpening();
    // Listening stops whenever the panel is hidden; shown again, it listens again.
    if (HasStarted()) ListenToGameState();
}

void SettingsManager::RememberStateAtOpening() {
    const VantorCore::GameStateHandler* handler = VantorCore::GameStateHandler::Instance();
    // Without a state handler the remembered state stays as it was, Init at first.
    if (!handler) return;
    // The gear pauses the game and then shows the panel: the state it paused is the one before.
    stateAtOpening = handler->CurrentState() == VantorCore::GameState::Paused ? handler->PreviousState()
                                                                              : handler->CurrentState();
}

void SettingsManager::ListenToGameState() {
    VantorCore::GameStateHandler* handler = VantorCore::GameStateHandler::Instance();
    if (!handler) return;
    // Kept in the component's own subscriptions, not in buttonWiring, because this one ends with
    // each hiding. The store takes the panel down through CloseUI alone: no exit event, and no
    // state change to override the store's.
    subscriptions += handler->OnGameStateChanged.Connect([this](VantorCore::GameState state) {
        if (state == VantorCore::GameState::Store) CloseUI();
    });
}

// Picks the widgets of one switch, then updates those that are set. It only draws; the flags and
// the managers are the caller's business.
void SettingsManager::Show(Switch which, bool disabled) {
    Engine::Ui::Button* button = nullptr;
    Engine::Ui::Label* label = nullptr;
    Engine::Ui::Image* icon = nullptr;
    switch (which) {
        case Switch::Sound:
            button = soundButton.Get();
            label = soundButtonText.Get();
            icon = soundIcon.Get();
            break;
        case Switch::Music:
            button = musicButton.Get();
            label = musicButtonText.Get();
            icon = musicIcon.Get();
            break;
        case Switch::Haptic:
            button = hapticButton.Get();
            label = hapticButtonText.Get();
            icon = hapticIcon.Get();
            break;
    }
    if (button)
        if (auto* image = button->GetComponent<Engine::Ui::Image>())
            image->SetSprite(disabled ? closeImg : openImg);
    if (label) label->SetText(disabled ? Closed : Open);
    if (icon) {
        if (which == Switch::Haptic) {
            // Only the w component changes, so the mark keeps its tint and drops to 0.35 when off.
            icon->color.w = disabled ? 0.35f : 1.0f;
        } else {
            const auto kind = disabled ? Engine::Ui::IconKind::SpeakerOff : Engine::Ui::IconKind::SpeakerOn;
            icon->sprite = Engine::Ui::SpriteFactory::Icon(kind, IconPixels);
        }
    }
}

void SettingsManager::SetButtonStatusOnInitialize(PlayerPreferencesData& prefsData, AudioManager* audioManager,
                                                  HapticManager* hapticManager) {
    // Later clicks flip these copies, not the store, so they have to be loaded before the first
    // click.
    soundDisabled = prefsData.SoundDisabled();
    musicDisabled = prefsData.MusicDisabled();
    hapticDisabled = prefsData.HapticDisabled();
    Show(Switch::Sound, soundDisabled);
    Show(Switch::Music, musicDisabled);
    Show(Switch::Haptic, hapticDisabled);
    if (hapticManager) hapticManager->IsDisable = hapticDisabled;
    if (audioManager) {
        audioManager->SetDisableAudio(soundDisabled);
        audioManager->SetDisableMusic(musicDisabled);
    }
}

void SettingsManager::SoundButtonClicked() {
    // Flip before raising the event: the bound handlers read SoundDisabled() back from the sender
    // and would otherwise apply and store the old value. The other two switches keep the same
    // order.
    soundDisabled = !soundDisabled;
    Show(Switch::Sound, soundDisabled);
    OnSoundButtonClicked.Invoke(*this);
}

void SettingsManager::MusicButtonClicked() {
    musicDisabled = !musicDisabled;
    Show(Switch::Music, musicDisabled);
    OnMusicButtonClicked.Invoke(*this);
}

void SettingsManager::HapticButtonClicked() {
    hapticDisabled = !hapticDisabled;
    Show(Switch::Haptic, hapticDisabled);
    OnHapticButtonClicked.Invoke(*this);
}

void SettingsManager::ExitButtonClicked() {
    // Back to the state the panel was opened in (the store's, say), not to whatever came last; and
    // only if the game is still paused by the panel: a state set meanwhile (the store closing under
    // it) is the newer word.
    VantorCore::GameStateHandler* handler = VantorCore::GameStateHandler::Instance();
    if (handler && handler->CurrentState() == VantorCore::GameState::Paused)
        handler->ChangeGameState(stateAtOpening);
    // Raised after the state is restored and before the panel is hidden, so listeners see the new
    // state with the panel still up.
    OnExitButtonClicked.Invoke(*this);
    CloseUI();
}

// Deactivates without destroying, so the switch flags and button wiring are still there at the
// next showing.
void SettingsManager::CloseUI() {
    if (Engine::GameObject* root = panelRoot.Get())
        root->SetActive(false);
    else
        GetGameObject().SetActive(false);
}

void BindSettingsPanel(SettingsManager& settings, AudioManager* audioManager, HapticManager* hapticManager,
                       Engine::PreferenceStore& store) {
    // The handlers run long after this call returns, so they capture copies of these. The store is
    // held by plain pointer and must outlive the panel's events.
    Engine::Ref<AudioManager> audio = audioManager;
    Engine::Ref<HapticManager> haptic = hapticManager;
    Engine::PreferenceStore* prefs = &store;
    settings.OnMusicButtonClicked.Connect([audio, prefs](Engine::Component& sender) {
        AudioManager* a = audio.Get();
        // With no manager the handler ends here, so nothing is written to the store either.
        if (!a) return;
        a->SetDisableMusic(static_cast<SettingsManager&>(sender).MusicDisabled());
        // Stores what the manager reports after the change, not the switch itself.
        PlayerPreferencesData(*prefs).SetMusicDisabled(a->DisableMusic());
    });
    settings.OnSoundButtonClicked.Connect([audio, prefs](Engine::Component& sender) {
        AudioManager* a = audio.Get();
        if (!a) return;
        const bool off = static_cast<SettingsManager&>(sender).SoundDisabled();
        a->SetDisableAudio(off);
        // During an advert the manager is silent whatever the switch says; store the switch.
        PlayerPreferencesData(*prefs).SetSoundDisabled(a->AdOnScreen() ? off : a->DisableAudio());
    });
    settings.OnHapticButtonClicked.Connect([haptic, prefs](Engine::Component& sender) {
        HapticManager* h = haptic.Get();
        if (!h) return;
        h->IsDisable = static_cast<SettingsManager&>(sender).HapticDisabled();
        PlayerPreferencesData(*prefs).SetHapticDisabled(h->IsDisable);
    });
}

}  // namespace Game
