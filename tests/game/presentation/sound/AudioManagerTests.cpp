/*
 * Checks the audio manager mainly by what comes out of the mixer. Tests request clips by name,
 * render output with Mix, and measure its level or compare it sample by sample with the clips. Mix
 * moves the playing sources forward, while Frames moves game time, which the watch on the
 * continuous sound follows. Each test builds its own manager, and loops that need several destroy
 * one and step a frame before making the next, so two never sound together. Adverts are played
 * either by calling OnAdStart and OnAdEnd or by raising the events of a scripted component.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "engine/audio/SoftClip.h"
#include "game/presentation/sound/AudioClipHelper.h"
#include "game/presentation/sound/SoundBank.h"

namespace SoundTests {
namespace {

using H = Game::AudioClipHelper;
using Game::AudioManager;

class AudioManagerTest : public SoundFixture {};

TEST_F(AudioManagerTest, EveryClipNameOfTheHelperResolvesInItsMap) {
    AudioManager& audio = MakeAudioManager();
    struct Case {
        const char* name;
        const AudioManager::ClipMap* map;
    };
    const auto& sfx = audio.SfxClipNameAudioDict();
    const std::vector<Case> cases = {
        {H::SfxClipSample, &sfx},          {H::SfxContinuousClipSample, &sfx},
        {H::UIClipSample, &audio.UIClipNameAudioDict()},
        {H::StrClipSample, &audio.SoundTrackClipNameAudioDict()},
        {H::SfxStoreButtonClick, &sfx},    {H::SfxStorePurchase, &sfx},
        {H::SfxStoreSelect, &sfx},         {H::SfxChangeCostume, &sfx},
        {H::SfxSelectCostume, &sfx},       {H::SfxGlassShatter, &sfx},
        {H::SfxCrash, &sfx},               {H::SfxEatEnemy, &sfx},
        {H::SfxIncremental, &sfx},         {H::SfxCollect, &sfx},
        {H::SfxBonusWall, &sfx},           {H::SfxObstacleBump, &sfx},
        {H::SfxGlassBreak, &sfx},          {H::SfxStartPurchase, &sfx},
        {H::SfxSpeedBoost, &sfx},          {H::SfxWin, &sfx},
        {H::SfxFail, &sfx},                {H::SfxCoin, &sfx},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto it = c.map->find(c.name);
        // Asserted, not expected, because the next lines dereference the entry.
        ASSERT_NE(it, c.map->end());
        ASSERT_NE(it->second, nullptr);
        // The clip must also carry the name it is filed under, so an entry that points at another
        // clip fails here.
        EXPECT_EQ(it->second->Name(), c.name);
    }
    // The names as the design writes them, so a typo in a constant cannot hide behind the map.
    EXPECT_STREQ(H::SfxGlassBreak, "glassBreak");
    EXPECT_STREQ(H::SfxStorePurchase, "Store_New_Cosmetic_Open");
    EXPECT_STREQ(H::StrClipSample, "STR_ClipSample");
    // Every effect the game's cues play can be played without an error.
    for (const char* name : {H::SfxStartPurchase, H::SfxStoreButtonClick, H::SfxStorePurchase, H::SfxSelectCostume,
                             H::SfxCrash, H::SfxCollect, H::SfxObstacleBump, H::SfxBonusWall, H::SfxGlassBreak,
                             H::SfxSpeedBoost})
        EXPECT_NO_THROW(audio.PlaySfxAudio(name)) << name;
}

TEST_F(AudioManagerTest, AnUnknownNameRaisesTheErrorTextAndPlaysNothing) {
    AudioManager& audio = MakeAudioManager();
    // With the soundtrack running there would be a voice in the mixer, and the zero voice count
    // below could not show that the failed request played nothing.
    audio.SetDisableMusic(true);
    // The four requests are wrapped to one signature so the same checks run on each, first with
    // sound on and then with it off.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> requests = {
        {"PlaySfxAudio", [&](const std::string& n) { audio.PlaySfxAudio(n); }},
        {"PlaySfxAudioWithPitch", [&](const std::string& n) { audio.PlaySfxAudioWithPitch(n); }},
        {"PlaySoundTrackAudio", [&](const std::string& n) { audio.PlaySoundTrackAudio(n); }},
        {"PlayUIAudio", [&](const std::string& n) { audio.PlayUIAudio(n); }},
    };
    for (const auto& [what, play] : requests) {
        SCOPED_TRACE(what);
        // Caught by hand because both the message and the clip name it carries are checked.
        try {
            play("SFX_Nope");
            ADD_FAILURE() << "no error";
        } catch (const Game::AudioClipNotFoundError& e) {
            EXPECT_NE(std::string(e.what()).find("Given audio clip name doesn't exist in Audio Manager"),
                      std::string::npos);
            EXPECT_EQ(e.ClipName(), "SFX_Nope");
        }
        EXPECT_EQ(Mixer().ActiveVoiceCount(), 0);
    }
    // A clip of another list is not found either: the lists are separate.
    EXPECT_THROW(audio.PlayUIAudio(H::SfxCrash), Game::AudioClipNotFoundError);
    // With sound off the name is never looked up.
    audio.SetDisableAudio(true);
    for (const auto& [what, play] : requests) EXPECT_NO_THROW(play("SFX_Nope")) << what;
}

TEST_F(AudioManagerTest, EachKindOfPlayRaisesItsEventFirstAndNoneWhileSoundIsOff) {
    AudioManager& audio = MakeAudioManager();
    int sfx = 0, track = 0, ui = 0;
    audio.OnSfxAudioClipStarted.Connect([&](Engine::Component&) { ++sfx; });
    audio.OnSoundTrackAudioClipStarted.Connect([&](Engine::Component&) { ++track; });
    audio.OnUIAudioClipStarted.Connect([&](Engine::Component&) { ++ui; });
    audio.PlaySfxAudio(H::SfxCollect);
    audio.PlaySfxAudioWithPitch(H::SfxBonusWall);
    audio.PlaySoundTrackAudio(H::StrClipSample);
    audio.PlayUIAudio(H::UIClipSample);
    EXPECT_THROW(audio.PlaySfxAudio("missing"), Game::AudioClipNotFoundError);  // raised before the lookup
    // Collect, the pitched bonus wall and the missing clip: the failed request counts as well.
    EXPECT_EQ(sfx, 3);
    EXPECT_EQ(track, 1);
    EXPECT_EQ(ui, 1);
    audio.SetDisableAudio(true);
    audio.PlaySfxAudio(H::SfxCollect);
    audio.PlaySoundTrackAudio(H::StrClipSample);
    audio.PlayUIAudio(H::UIClipSample);
    // Still 3 + 1 + 1, so the three requests made with sound off raised nothing.
    EXPECT_EQ(sfx + track + ui, 5);
}

// The mixer's output must be exactly the sources that the switches leave on: the soundtrack at its
// volume, the effect at its volume, both summed, or nothing.
TEST_F(AudioManagerTest, SoundAndMusicSwitchesSilenceExactlyTheirSources) {
    struct Case {
        const char* name;
        bool soundOff;
        bool musicOff;
    };
    const Case cases[] = {
        {"both on", false, false},
        {"sound off", true, false},
        {"music off", false, true},
        {"both off", true, true},
    };
    // The expected signal is built from the same clips the manager plays, so the comparison can be
    // made frame by frame.
    const Engine::AudioClipPtr track = Game::SoundBank::Clip(H::StrClipSample);
    const Engine::AudioClipPtr collect = Game::SoundBank::Clip(H::SfxCollect);
    // Both clips must have at least this many samples, because the loop below indexes them
    // directly, one sample to a frame.
    constexpr int FrameCount = 4096;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioManager& audio = MakeAudioManager();
        audio.SetDisableAudio(c.soundOff);
        audio.SetDisableMusic(c.musicOff);
        audio.PlaySfxAudio(H::SfxCollect);
        // Volumes are read from the sources, so a change of loudness in the manager does not break
        // the comparison.
        const float trackVolume = audio.soundTrackAudioSource->Volume();
        const float sfxVolume = audio.sfxAudioSource->Volume();
        const std::vector<float> out = Mix(FrameCount);
        for (int i = 0; i < FrameCount; ++i) {
            float expected = 0;
            if (!c.musicOff) expected += trackVolume * track->Samples()[static_cast<size_t>(i)];
            if (!c.soundOff) expected += sfxVolume * collect->Samples()[static_cast<size_t>(i)];
            // Clipping comes after the sum. Clipping each source on its own and then adding would
            // give another value wherever the curve bends.
            expected = Engine::SoftClip(expected);
            // The output interleaves two channels, so frame 3 sits at indices 6 and 7, and both
            // must hold the same value.
            ASSERT_NEAR(out[2 * static_cast<size_t>(i)], expected, 1e-5f) << "frame " << i;
            ASSERT_NEAR(out[2 * static_cast<size_t>(i) + 1], expected, 1e-5f) << "frame " << i;
        }
        if (c.soundOff && c.musicOff) {
            EXPECT_EQ(MaxAbs(out), 0.0f);
        } else {
            // Two silent signals would also agree above. This floor makes sure that something was
            // really heard.
            EXPECT_GT(Rms(out), 0.01f);
        }
        // The next case must not mix with this one's sources.
        Engine::Destroy(&audio.GetGameObject());
        Frames(1);
    }
}

TEST_F(AudioManagerTest, SwitchingSoundOffCutsEffectsAlreadyPlaying) {
    AudioManager& audio = MakeAudioManager();
    // Leaves only the effect and the UI clip in the mix, so any sound measured below comes from
    // them.
    audio.SetDisableMusic(true);
    audio.PlaySfxAudio(H::SfxWin);
    audio.PlayUIAudio(H::UIClipSample);
    // Shows the clips are sounding before the switch; without it the silence below would prove
    // nothing.
    EXPECT_GT(Rms(Mix(1024)), 0.0f);
    audio.SetDisableAudio(true);
    // The very first samples after the switch must be zero, so a fade-out would fail here.
    EXPECT_EQ(MaxAbs(Mix(4096)), 0.0f);
    audio.SetDisableAudio(false);
    audio.PlaySfxAudio(H::SfxCollect);
    EXPECT_GT(Rms(Mix(1024)), 0.0f);
}

TEST_F(AudioManagerTest, MusicSwitchStartsAndStopsTheSoundtrackAtOnce) {
    AudioManager& audio = MakeAudioManager();
    Engine::AudioSource& track = *audio.soundTrackAudioSource;
    // The test makes no play request for the track; it has to be running and looping after the
    // switch alone.
    audio.SetDisableMusic(false);
    EXPECT_TRUE(track.IsPlaying());
    EXPECT_TRUE(track.Loop());
    Mix(2048);
    audio.SetDisableMusic(true);
    EXPECT_FALSE(track.IsPlaying());
    EXPECT_EQ(MaxAbs(Mix(2048)), 0.0f);
}

TEST_F(AudioManagerTest, PitchedPlaysClimbByFiveHundredthsAndRestartOnAnotherClipOrLevel) {
    AudioManager& audio = MakeAudioManager();
    Engine::AudioSource& sfx = *audio.sfxAudioSource;
    struct Step {
        const char* clip;
        float pitch;
    };
    // Each row is one request and the pitch expected right after it. The coin breaks the run at
    // 1.20, and the bonus wall then starts at 1.00 again, so only the latest pitched clip is
    // remembered, not a climb for each clip.
    const Step steps[] = {
        {H::SfxBonusWall, 1.00f}, {H::SfxBonusWall, 1.05f}, {H::SfxBonusWall, 1.10f}, {H::SfxBonusWall, 1.15f},
        {H::SfxBonusWall, 1.20f}, {H::SfxCoin, 1.00f},      {H::SfxBonusWall, 1.00f}, {H::SfxBonusWall, 1.05f},
    };
    for (const Step& s : steps) {
        audio.PlaySfxAudioWithPitch(s.clip);
        EXPECT_NEAR(sfx.Pitch(), s.pitch, 1e-5f) << s.clip;
    }
    // A plain effect plays at 1 and leaves the climb where it was.
    audio.PlaySfxAudio(H::SfxCollect);
    EXPECT_FLOAT_EQ(sfx.Pitch(), 1.0f);
    audio.PlaySfxAudioWithPitch(H::SfxBonusWall);
    // The table ended at 1.05, and the plain effect in between neither advanced nor reset the
    // climb, so the next step is 1.10.
    EXPECT_NEAR(sfx.Pitch(), 1.10f, 1e-5f);
    // A new level starts the climb again.
    VantorCore::AfterLevelLoadEventArgs args;
    // Calls the level-load handler directly, without loading a level. The remembered clip name is
    // emptied, so the same clip counts as a new one.
    audio.FireOnAfterLevelLoad(audio, args);
    EXPECT_TRUE(audio.PitchKey().empty());
    audio.PlaySfxAudioWithPitch(H::SfxBonusWall);
    EXPECT_FLOAT_EQ(sfx.Pitch(), 1.0f);
}

// A raised pitch is heard: the same clip at 1.2 runs out in 1/1.2 of the frames.
TEST_F(AudioManagerTest, APitchedEffectIsShorterInTheMix) {
    AudioManager& audio = MakeAudioManager();
    audio.SetDisableMusic(true);
    const Engine::AudioClipPtr wall = Game::SoundBank::Clip(H::SfxBonusWall);
    for (int i = 0; i < 4; ++i) audio.PlaySfxAudioWithPitch(H::SfxBonusWall);  // climb to 1.15
    // The clip's full length is enough for all four voices, since none of them plays slower than
    // 1.
    Mix(wall->Frames());                                                        // let them finish
    ASSERT_EQ(Mixer().ActiveVoiceCount(), 0);
    audio.PlaySfxAudioWithPitch(H::SfxBonusWall);  // at 1.2
    // A clip of 12000 frames, for example, would end after 10000. The two mixes below stop 100
    // frames before that point and 100 after it, which leaves room for rounding.
    const int expectedFrames = static_cast<int>(std::ceil(wall->Frames() / 1.2));
    Mix(expectedFrames - 100);
    EXPECT_EQ(Mixer().ActiveVoiceCount(), 1);
    Mix(200);
    EXPECT_EQ(Mixer().ActiveVoiceCount(), 0);
}

TEST_F(AudioManagerTest, TheContinuousSoundLastsAFifthOfASecondAfterItsLastRequest) {
    AudioManager& audio = MakeAudioManager();
    Engine::AudioSource& hum = *audio.continuousAudioSourceSample;
    // One request a frame keeps the sound alive. The waits further down are counted from the last
    // of these.
    for (int i = 0; i < 10; ++i) {
        audio.PlayContinuousSound();
        Frames(1);
    }
    EXPECT_TRUE(hum.IsPlaying());
    EXPECT_FALSE(hum.Mute());
    EXPECT_TRUE(audio.ContinuousCoroutinePlaying());
    Frames(10);  // 1/6 s without a request
    EXPECT_FALSE(hum.Mute());
    // 13 frames in all, about 0.217 s at 60 frames a second.
    Frames(3);  // past 0.2 s
    EXPECT_TRUE(hum.Mute());
    EXPECT_FALSE(audio.ContinuousCoroutinePlaying());
    // A new request brings it back and starts a new watch.
    audio.PlayContinuousSound();
    EXPECT_FALSE(hum.Mute());
    EXPECT_TRUE(audio.ContinuousCoroutinePlaying());
    // Sound off: requests do nothing.
    audio.SetDisableAudio(true);
    // The sound switch goes further than the lapse has to: the source must be stopped as well as
    // muted.
    EXPECT_TRUE(hum.Mute());
    EXPECT_FALSE(hum.IsPlaying());
    audio.PlayContinuousSound();
    EXPECT_FALSE(hum.IsPlaying());
}

TEST_F(AudioManagerTest, AssigningALoopingClipGivesTheSourceTheEffectMutedAndLooping) {
    AudioManager& audio = MakeAudioManager();
    // The source is passed in, so the UI source serves as well as another and the effect's own
    // source stays out of it.
    Engine::AudioSource& source = *audio.uiAudioSource;
    audio.AssignLoopingClipToSource(source, H::SfxSpeedBoost);
    EXPECT_EQ(source.Clip()->Name(), H::SfxSpeedBoost);
    // The loop is set up silent; it is heard only once someone unmutes the source.
    EXPECT_TRUE(source.Mute());
    EXPECT_TRUE(source.Loop());
    EXPECT_THROW(audio.AssignLoopingClipToSource(source, "nothing"), Game::AudioClipNotFoundError);
}

// A stand-in for the ads manager: the four notifications it raises when an advert opens or closes.
class ScriptedAds : public Engine::Component, public Game::IAdsNotifications {
public:
    Engine::Event<>& InterOpenedAction() override { return interOpened; }
    Engine::Event<>& InterClosedAction() override { return interClosed; }
    Engine::Event<>& RewardedOpenedAction() override { return rewardedOpened; }
    Engine::Event<>& RewardedClosedAction() override { return rewardedClosed; }
    // The accessors above hand out references to these same fields, so a test that invokes one
    // reaches whoever connected through the interface.
    Engine::Event<> interOpened, interClosed, rewardedOpened, rewardedClosed;
};

TEST_F(AudioManagerTest, AdvertsRestoreTheSoundStateTheyFoundAndNestWithoutLosingIt) {
    struct Case {
        const char* name;
        bool mutedBefore;
        std::vector<char> script;  // o: open, c: close
        bool silentAfter;
    };
    // The sound comes back only when every open has its close: after two opens and one close an
    // advert is still showing, so the game stays silent. A stray close at the start must leave
    // nothing behind, or the open and close after it would end in the wrong state.
    const Case cases[] = {
        {"normal play", false, {'o', 'c'}, false},
        {"muted play", true, {'o', 'c'}, true},
        {"two opens, one close", false, {'o', 'o', 'c'}, true},
        {"two opens, two closes", false, {'o', 'o', 'c', 'c'}, false},
        {"muted, nested", true, {'o', 'o', 'c', 'c'}, true},
        {"a close without an open", false, {'c', 'o', 'c'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioManager& audio = MakeAudioManager();
        audio.SetDisableAudio(c.mutedBefore);
        for (char step : c.script) step == 'o' ? audio.OnAdStart() : audio.OnAdEnd();
        EXPECT_EQ(audio.DisableAudio(), c.silentAfter);
        Engine::Destroy(&audio.GetGameObject());
        Frames(1);
    }
}

TEST_F(AudioManagerTest, TheGameIsSilentWhileAnAdvertIsOnScreenAndTheMusicGoesOnWhereItWas) {
    Engine::GameObject* adsObject = world->CreateObject("Ads");
    auto* ads = adsObject->AddComponent<ScriptedAds>();
    AudioManager& audio = MakeAudioManager();  // finds the ads manager when initialised
    audio.SetDisableMusic(false);
    Engine::AudioSource& track = *audio.soundTrackAudioSource;
    // Moves the track off its start, so that going on from the same place can be told from
    // starting over.
    Mix(4800);
    audio.PlaySfxAudio(H::SfxWin);
    const float beforeAd = track.Time();

    // The loop covers both kinds of advert; the conditional further down picks the close event
    // that matches the one opened.
    for (auto* opened : {&ads->interOpened, &ads->rewardedOpened}) {
        opened->Invoke();
        EXPECT_TRUE(audio.AdOnScreen());
        EXPECT_EQ(MaxAbs(Mix(4800)), 0.0f);
        // Requests during the advert stay silent, the music switch included.
        audio.PlaySfxAudio(H::SfxCollect);
        audio.PlayUIAudio(H::UIClipSample);
        // Asking for music during the advert must not start it behind the advert.
        audio.SetDisableMusic(false);
        EXPECT_EQ(MaxAbs(Mix(4800)), 0.0f);
        (opened == &ads->interOpened ? ads->interClosed : ads->rewardedClosed).Invoke();
        EXPECT_FALSE(audio.AdOnScreen());
        EXPECT_FALSE(audio.DisableAudio());
        EXPECT_GT(Rms(Mix(4800)), 0.01f);
    }
    // The music stood still through both adverts and went on where it was.
    EXPECT_NEAR(track.Time(), beforeAd + 2 * 4800.0f / Engine::AudioSystem::DefaultSampleRate, 1e-3f);

    // Disabled, the manager stops listening.
    audio.SetEnabled(false);
    ads->interOpened.Invoke();
    EXPECT_FALSE(audio.AdOnScreen());
}

TEST_F(AudioManagerTest, TheSoundSwitchSetDuringAnAdvertTakesEffectWhenItEnds) {
    AudioManager& audio = MakeAudioManager();
    audio.OnAdStart();
    audio.SetDisableAudio(true);
    // This reads true during an advert whatever the switch says, so the check that tells is the
    // one after OnAdEnd.
    EXPECT_TRUE(audio.DisableAudio());
    audio.OnAdEnd();
    EXPECT_TRUE(audio.DisableAudio());
    audio.OnAdStart();
    // The opposite direction: the sound was off when the advert opened, and the later choice must
    // win over the state found then.
    audio.SetDisableAudio(false);
    audio.OnAdEnd();
    EXPECT_FALSE(audio.DisableAudio());
}

}  // namespace
}  // namespace SoundTests
