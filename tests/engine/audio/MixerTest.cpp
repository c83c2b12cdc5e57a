/*
 * Checks what the mixer writes, mostly by comparing pulled stereo samples with values worked out
 * from the clip. A test sets up sources, pulls a number of frames, and reads the left channel at 2
 * * i and the right at 2 * i + 1. Each pull also moves the voices forward, so later expectations
 * depend on how many frames were pulled before. Other tests cover the soft clipper alone, the
 * frame clock that replaces a device, and mixing on a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AudioFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SoftClip.h"

namespace Engine::Testing {
namespace {

using Mixer = AudioFixture;

TEST_F(Mixer, SineAtHalfVolumeMixesToHalfTheSineOnBothChannels) {
    const auto tone = Sine(1000, Rate / 10);
    AudioSource* s = MakeSource(AudioClip::FromSamples("tone", 1, Rate, tone), 0.5f);
    s->Play();
    const auto out = Pull(480);
    for (int i = 0; i < 480; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], 0.5f * tone[i]) << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], 0.5f * tone[i]) << i;
    }
    // the next pull carries on where the last one stopped
    const auto more = Pull(10);
    EXPECT_FLOAT_EQ(more[0], 0.5f * tone[480]);
    // 480 frames plus 10 more put the position at frame 490.
    EXPECT_NEAR(s->Time(), 490.0 / Rate, 1e-7);
}

TEST_F(Mixer, NothingPlayingIsSilence) {
    MakeSource(AudioClip::FromSamples("tone", 1, Rate, Sine(440, 100)));
    for (float v : Pull(64)) ASSERT_EQ(v, 0.0f);
    mixer->Mix(nullptr, 10);  // tolerated
}

TEST_F(Mixer, TwoSourcesAdd) {
    const auto a = Sine(1000, 1000, Rate, 0.5f);
    const auto b = Sine(250, 1000, Rate, 0.5f);
    MakeSource(AudioClip::FromSamples("a", 1, Rate, a), 0.5f)->Play();
    MakeSource(AudioClip::FromSamples("b", 1, Rate, b), 0.25f)->Play();
    const auto out = Pull(1000);
    // The two peaks reach at most 0.25 and 0.125, well under the 0.8 up to which SoftClip returns
    // its input, so a plain sum can be expected.
    for (int i = 0; i < 1000; ++i) ASSERT_NEAR(out[2 * i], 0.5f * a[i] + 0.25f * b[i], 1e-6) << i;
}

TEST_F(Mixer, StereoClipKeepsItsChannelsApart) {
    std::vector<float> lr;
    for (int i = 0; i < 100; ++i) {
        lr.push_back(0.1f);
        lr.push_back(-0.3f);
    }
    MakeSource(AudioClip::FromSamples("lr", 2, Rate, lr))->Play();
    const auto out = Pull(100);
    for (int i = 0; i < 100; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], 0.1f);
        ASSERT_FLOAT_EQ(out[2 * i + 1], -0.3f);
    }
}

TEST_F(Mixer, PitchTwoPlaysTwiceAsFastAndEndsInHalfTheTime) {
    const auto tone = Sine(1000, 1000);
    AudioSource* s = MakeSource(AudioClip::FromSamples("tone", 1, Rate, tone), 0.5f);
    s->SetPitch(2);
    s->Play();
    const auto out = Pull(500);
    // Each output frame steps two samples, so frame i reads tone[2 * i] and 500 frames use up the
    // 1000-sample clip. The source must report its end right after that pull, without needing
    // another.
    for (int i = 0; i < 500; ++i) ASSERT_FLOAT_EQ(out[2 * i], 0.5f * tone[2 * i]) << i;
    EXPECT_FALSE(s->IsPlaying());
    for (float v : Pull(10)) ASSERT_EQ(v, 0.0f);
}

TEST_F(Mixer, HalfPitchInterpolatesBetweenSamples) {
    std::vector<float> ramp{0.0f, 0.2f, 0.4f, 0.6f};
    AudioSource* s = MakeSource(AudioClip::FromSamples("ramp", 1, Rate, ramp));
    s->SetPitch(0.5f);
    s->Play();
    const auto out = Pull(6);
    // Positions advance by half a sample. Frame 1 lies midway between 0 and 0.2, giving 0.1, and
    // frame 5 at 2.5 gives 0.5.
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[2 * i], expected[i], 1e-6) << i;
}

TEST_F(Mixer, ClipAtAnotherRatePlaysAtItsOwnSpeed) {
    std::vector<float> ramp{0.0f, 0.2f, 0.4f, 0.6f};
    // A clip at half the mixer rate advances half a sample per output frame even at pitch 1.
    MakeSource(AudioClip::FromSamples("ramp", 1, Rate / 2, ramp))->Play();
    const auto out = Pull(4);
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[2 * i], expected[i], 1e-6) << i;
}

TEST_F(Mixer, LoopWrapsAndAClipWithoutLoopStops) {
    std::vector<float> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[i] = static_cast<float>(i) / 200.0f;
    const auto clip = AudioClip::FromSamples("ramp", 1, Rate, ramp);
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        AudioSource* s = MakeSource(clip);
        s->SetLoop(loop);
        s->Play();
        const auto out = Pull(250);
        for (int i = 0; i < 250; ++i) {
            // A looping clip repeats with period 100, so frame 230 is ramp[30]; without the loop,
            // frames from 100 on are silent.
            const float expected = loop || i < 100 ? ramp[i % 100] : 0.0f;
            ASSERT_FLOAT_EQ(out[2 * i], expected) << i;
        }
        EXPECT_EQ(s->IsPlaying(), loop);
        if (loop) {
            // 250 frames through a 100-frame clip leave the position at frame 50, so Time is
            // measured within the clip rather than since Play.
            EXPECT_NEAR(s->Time(), 50.0 / Rate, 1e-7);
        }
        // Both passes share one mixer, so a loop left running would add to the output of the
        // second pass.
        s->Stop();
    }
}

TEST_F(Mixer, StopSilencesAtOnceAndPlayRestartsFromTheTop) {
    const auto tone = Sine(1000, 4000, Rate, 0.5f);
    AudioSource* s = MakeSource(AudioClip::FromSamples("tone", 1, Rate, tone));
    s->Play();
    // A one-shot runs beside the main clip, so the silence checked below shows that Stop cuts
    // both.
    s->PlayOneShot(s->Clip());
    Pull(100);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    for (float v : Pull(100)) ASSERT_EQ(v, 0.0f);
    s->Play();
    const auto out = Pull(3);
    // This is the left sample of frame 1. Frame 0 of a sine is zero and could not tell a restart
    // from silence.
    EXPECT_FLOAT_EQ(out[2], tone[1]);
}

TEST_F(Mixer, PauseHoldsThePlaceAndMuteKeepsTime) {
    std::vector<float> ramp(1000);
    for (int i = 0; i < 1000; ++i) ramp[i] = static_cast<float>(i) / 2000.0f;
    AudioSource* s = MakeSource(AudioClip::FromSamples("ramp", 1, Rate, ramp));
    s->Play();
    Pull(10);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    for (float v : Pull(50)) ASSERT_EQ(v, 0.0f);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    // Ten frames were played before the pause, and the 50 frames pulled during it do not count.
    EXPECT_FLOAT_EQ(Pull(1)[0], ramp[10]);

    s->SetMute(true);
    for (float v : Pull(20)) ASSERT_EQ(v, 0.0f);
    EXPECT_TRUE(s->IsPlaying());
    s->SetMute(false);
    // The position was 11 after the last pull, and 20 muted frames moved it to 31. Mute silences a
    // voice but lets it run on, unlike Pause.
    EXPECT_FLOAT_EQ(Pull(1)[0], ramp[31]);
    s->SetTime(500.0f / Rate);
    EXPECT_FLOAT_EQ(Pull(1)[0], ramp[500]);
}

TEST_F(Mixer, MasterVolumeAndListenerPause) {
    std::vector<float> dc(1000, 0.5f);
    const auto clip = AudioClip::FromSamples("dc", 1, Rate, dc);
    AudioSource* game = MakeSource(clip);
    AudioSource* ui = MakeSource(clip, 0.2f);
    ui->SetIgnoreListenerPause(true);
    game->Play();
    ui->Play();
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.5f);
    // The sources give 0.5 and 0.5 * 0.2 = 0.1; the listener volume then scales their sum to 0.3.
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f * (0.5f + 0.1f));
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::Pause());
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f * 0.1f);  // only the source that ignores the pause
    const float gameTime = game->Time();
    Pull(10);
    EXPECT_EQ(game->Time(), gameTime);
    AudioListener::SetPause(false);
    AudioListener::SetVolume(7);  // clamped
    // With the volume clamped to 1 and the pause lifted, the full sum 0.5 + 0.1 comes back.
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.6f);
}

TEST_F(Mixer, OneShotsOverlapTakeThePitchOfTheirMomentAndScaleTheirVolume) {
    std::vector<float> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
    const auto clip = AudioClip::FromSamples("ramp", 1, Rate, ramp);
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(clip, 1.0f);
    s->SetPitch(2);
    s->PlayOneShot(clip, 0.5f);
    EXPECT_FALSE(s->IsPlaying());  // one-shots are not the source's own clip
    EXPECT_EQ(mixer->ActiveVoiceCount(), 2);
    const auto out = Pull(40);
    // The first one-shot keeps pitch 1 although SetPitch came before the pull. At frame 10 it adds
    // 0.010 and the second adds 0.5 * 0.020, together 0.020.
    for (int i = 0; i < 40; ++i) ASSERT_NEAR(out[2 * i], ramp[i] + 0.5f * ramp[2 * i], 1e-6) << i;
}

TEST_F(Mixer, FullVoicePoolCutsTheOldestOneShot) {
    World local;
    // A pool of two voices, so the third one-shot below has to take a voice already in use.
    auto& small = local.AddSystem<AudioSystem>(Rate, 2);
    small.UseDeviceClock(true);
    auto* s = local.CreateObject("s")->AddComponent<AudioSource>();
    const auto a = AudioClip::FromSamples("a", 1, Rate, std::vector<float>(100, 0.1f));
    const auto b = AudioClip::FromSamples("b", 1, Rate, std::vector<float>(100, 0.2f));
    const auto c = AudioClip::FromSamples("c", 1, Rate, std::vector<float>(100, 0.4f));
    s->PlayOneShot(a);
    s->PlayOneShot(b);
    s->PlayOneShot(c);
    EXPECT_EQ(small.ActiveVoiceCount(), 2);
    float out[2];
    small.Mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.6f);  // b + c; a was cut
}

TEST(SoftClipTest, IdentityBelowTheKneeAndBoundedAbove) {
    for (float x : {0.0f, 0.1f, -0.5f, 0.8f, -0.8f}) EXPECT_EQ(SoftClip(x), x);
    float prev = SoftClip(0.8f);
    for (float x = 0.81f; x < 20.0f; x += 0.01f) {
        const float y = SoftClip(x);
        ASSERT_GE(y, prev) << x;  // never falls: louder stays at least as loud
        ASSERT_LE(y, 1.0f) << x;
        // Strict growth is asked for only below 1.5; higher up the curve is so near its bound that
        // neighbouring results may be equal.
        if (x < 1.5f) {
            ASSERT_GT(y, prev) << x;
        }
        ASSERT_EQ(SoftClip(-x), -y);
        prev = y;
    }
    // NaN and infinity turn into silence rather than full scale.
    EXPECT_EQ(SoftClip(std::nanf("")), 0.0f);
    EXPECT_EQ(SoftClip(INFINITY), 0.0f);
}

TEST_F(Mixer, LoudMixIsLimitedInsteadOfWrapping) {
    const auto clip = AudioClip::FromSamples("dc", 1, Rate, std::vector<float>(100, 0.9f));
    // Five voices at 0.9 sum to 4.5, far beyond full scale.
    for (int i = 0; i < 5; ++i) MakeSource(clip)->Play();
    for (float v : Pull(100)) {
        ASSERT_LE(v, 1.0f);
        ASSERT_GT(v, 0.99f);
    }
}

TEST_F(Mixer, WithoutADeviceVoicesAdvanceWithTheFrameClock) {
    mixer->UseDeviceClock(false);
    AudioSource* s = MakeSource(AudioClip::FromSamples("half", 1, Rate, std::vector<float>(Rate / 2, 0.1f)));
    s->Play();
    // 15 frames of 1/60 s make 0.25 s of a half-second clip. The 16 further on bring it to about
    // 0.517 s, just past the end.
    world.RunFrames(15, 1.0f / 60.0f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.25, 1e-3);
    world.RunFrames(16, 1.0f / 60.0f);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(mixer->ActiveVoiceCount(), 0);

    mixer->UseDeviceClock(true);
    s->Play();
    world.RunFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(s->Time(), 0.0f);  // a device owns the clock now
}

TEST_F(Mixer, DeviceThreadMixesWhileTheGameThreadChangesSources) {
    const auto clip = AudioClip::FromSamples("tone", 1, Rate, Sine(500, 2000, Rate, 0.3f));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 8; ++i) sources.push_back(MakeSource(clip));
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread device([&] {
        std::vector<float> buffer(256 * 2);
        while (!done.load()) {
            mixer->Mix(buffer.data(), 256);
            // The negated range test also counts NaN, since comparisons with NaN are false. Bad
            // samples are counted here and checked on the test thread after the join.
            for (float v : buffer)
                if (!(v > -1.0f && v < 1.0f)) bad.fetch_add(1);
        }
    });
    for (int round = 0; round < 2000; ++round) {
        // Eight sources and five actions share no common factor, so over 40 rounds each source
        // meets each of the per-source actions.
        AudioSource* s = sources[static_cast<size_t>(round) % sources.size()];
        switch (round % 5) {
            case 0:
                s->Play();
                break;
            case 1:
                s->PlayOneShot(clip, 0.5f);
                break;
            case 2:
                s->SetPitch(1.0f + static_cast<float>(round % 7) * 0.1f);
                break;
            case 3:
                s->Stop();
                break;
            case 4:
                world.Frame(1.0f / 60.0f);
                break;
        }
    }
    // The source is destroyed while the device thread is still mixing; done is set after the
    // frame, so removal is exercised under the same overlap.
    Destroy(&sources[0]->GetGameObject());
    world.Frame(1.0f / 60.0f);
    done = true;
    device.join();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
}  // namespace Engine::Testing
