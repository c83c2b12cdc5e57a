/*
 * Checks how a source starts, stops and limits its settings, and how clips validate and resample
 * their samples. The source tests use constant clips, so a single pulled frame shows both whether
 * a voice is heard and at what gain. The clip tests need no world or mixer and work on the samples
 * directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AudioFixture.h"

namespace Engine::Testing {
namespace {

using Sources = AudioFixture;

TEST_F(Sources, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    const auto clip = AudioClip::FromSamples("dc", 1, Rate, std::vector<float>(1000, 0.25f));
    GameObject* go = world.CreateObject("Music");
    // Keeping the object inactive holds back play on awake until the clip and loop flag are set.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetLoop(true);
    EXPECT_FALSE(s->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.25f);
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Pull(1)[0], 0.0f);

    auto* quiet = world.CreateObject("Quiet")->AddComponent<AudioSource>();
    quiet->SetPlayOnAwake(false);
    quiet->SetClip(clip);
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    EXPECT_FALSE(quiet->IsPlaying());
}

TEST_F(Sources, DestroyedSourceFallsSilentAndItsSlotIsReused) {
    const auto clip = AudioClip::FromSamples("dc", 1, Rate, std::vector<float>(1000, 0.25f));
    AudioSource* a = MakeSource(clip);
    a->Play();
    Destroy(&a->GetGameObject());
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(Pull(1)[0], 0.0f);
    EXPECT_EQ(mixer->ActiveVoiceCount(), 0);
    AudioSource* b = MakeSource(clip, 0.5f);
    b->Play();
    // 0.25 * 0.5 = 0.125; a voice left over from the destroyed source, or its old volume, would
    // change this.
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.125f);
}

TEST_F(Sources, SettingsAreClampedAndMissingClipsAreIgnored) {
    AudioSource* s = MakeSource(nullptr);
    // One input drives both setters: volume stays within 0 to 1 and pitch within 0 to 8, so 3
    // gives volume 1 but pitch 3. NaN ends up as 0 in both.
    const struct {
        float in, volume, pitch;
    } cases[] = {{-1, 0, 0}, {0.5f, 0.5f, 0.5f}, {3, 1, 3}, {100, 1, 8}, {std::nanf(""), 0, 0}};
    for (const auto& c : cases) {
        s->SetVolume(c.in);
        s->SetPitch(c.in);
        EXPECT_EQ(s->Volume(), c.volume) << c.in;
        EXPECT_EQ(s->Pitch(), c.pitch) << c.in;
    }
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(mixer->ActiveVoiceCount(), 0);
    EXPECT_EQ(s->Time(), 0.0f);
}

TEST(AudioClipTest, ValidatesItsShape) {
    EXPECT_THROW(AudioClip::FromSamples("x", 3, Rate, std::vector<float>(9)), std::invalid_argument);
    // Three samples cannot be divided into whole two-channel frames.
    EXPECT_THROW(AudioClip::FromSamples("x", 2, Rate, std::vector<float>(3)), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromSamples("x", 1, 0, std::vector<float>(3)), std::invalid_argument);
    const auto c = AudioClip::FromSamples("x", 2, 100, std::vector<float>(400));
    EXPECT_EQ(c->Frames(), 200);
    EXPECT_DOUBLE_EQ(c->Length(), 2.0);
    EXPECT_EQ(c->Name(), "x");
}

TEST(AudioClipTest, ResamplesLinearly) {
    const auto c = AudioClip::FromSamples("r", 1, 100, {0.0f, 1.0f, 0.0f, -1.0f});
    const auto up = c->Resampled(200);
    ASSERT_EQ(up->Frames(), 8);
    // At double rate output i reads source position i / 2. Output 1 is halfway from 0 to 1, so
    // 0.5; output 7 falls at 3.5, past the last sample, and holds -1.
    const float expected[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -1.0f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(up->Samples()[i], expected[i]) << i;
    const auto down = c->Resampled(50);
    ASSERT_EQ(down->Frames(), 2);
    EXPECT_FLOAT_EQ(down->Samples()[1], 0.0f);
    EXPECT_EQ(up->SampleRate(), 200);
    EXPECT_EQ(c->Resampled(100)->Samples(), c->Samples());
}

}  // namespace
}  // namespace Engine::Testing
