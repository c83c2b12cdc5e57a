/*
 * Checks that WAV files survive saving and loading, and that damaged ones are refused or partly
 * read with a message. Good files come from SaveWav or EncodeWav, while Header builds byte images
 * by hand so that single fields can be made wrong. Bytes reach the decoder either through a file
 * and LoadWav or directly through DecodeWav. The fixture gives each test a folder of its own and
 * collects logged warnings for the test to inspect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "AudioFixture.h"
#include "engine/audio/WavFile.h"
#include "engine/storage/Log.h"

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;

class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps tests of one run out of each other's folder.
        dir = fs::temp_directory_path() /
              ("vantor-wav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        Log::ResetSink();
        fs::remove_all(dir);
    }
    fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path p = dir / name;
        // Binary mode keeps newline bytes from being translated on some platforms. The stream
        // closes on return, so the file is complete before a test loads it.
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    fs::path dir;
    std::vector<std::string> warnings;
};

std::vector<float> Noise(size_t n) {
    // The fixed seed gives the same samples on each call, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v) x = d(rng);
    return v;
}

TEST_F(WavFiles, WrittenFilesLoadBackAsTheyWere) {
    const struct {
        int channels;
        int rate;
        WavSampleFormat format;
        // Rounding to 16 bits may be off by half a step of 1/32768. Float files have a tolerance
        // of zero and must come back exactly.
        float tolerance;
    } cases[] = {
        {1, 48000, WavSampleFormat::Pcm16, 0.5f / 32768.0f},
        {2, 44100, WavSampleFormat::Pcm16, 0.5f / 32768.0f},
        {1, 22050, WavSampleFormat::Float32, 0.0f},
        {2, 48000, WavSampleFormat::Float32, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + "ch " + std::to_string(c.rate));
        const auto samples = Noise(static_cast<size_t>(c.channels) * 1001);
        const auto clip = AudioClip::FromSamples("noise", c.channels, c.rate, samples);
        // The cases share one file name, so from the second case on SaveWav also has to replace an
        // existing file.
        const fs::path p = dir / "SFX_Collect.wav";
        std::string error;
        ASSERT_TRUE(SaveWav(p, *clip, c.format, &error)) << error;
        // No temporary file may be left next to the finished one.
        EXPECT_FALSE(fs::exists(dir / "SFX_Collect.wav.tmp"));
        const AudioClipLoad loaded = LoadWav(p);
        ASSERT_TRUE(loaded) << loaded.error;
        // The clip is named after the file, without folder or extension.
        EXPECT_EQ(loaded.clip->Name(), "SFX_Collect");
        EXPECT_EQ(loaded.clip->Channels(), c.channels);
        EXPECT_EQ(loaded.clip->SampleRate(), c.rate);
        ASSERT_EQ(loaded.clip->Samples().size(), samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
            // half a 16-bit step, or a whole one where +1.0 is clamped to the largest code
            ASSERT_NEAR(loaded.clip->Samples()[i], samples[i],
                        samples[i] > 0.9999f ? 2 * c.tolerance : c.tolerance * 1.01f)
                << i;
    }
}

TEST_F(WavFiles, LoadingResamplesToTheMixerRate) {
    const auto clip = AudioClip::FromSamples("r", 1, 24000, {0.0f, 0.5f, 1.0f, 0.5f});
    const fs::path p = dir / "r.wav";
    ASSERT_TRUE(SaveWav(p, *clip, WavSampleFormat::Float32));
    const AudioClipLoad loaded = LoadWav(p, 48000);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.clip->SampleRate(), 48000);
    ASSERT_EQ(loaded.clip->Frames(), 8);
    // Doubling the rate puts frame 1 midway between 0 and 0.5, so 0.25, and frame 3 midway between
    // 0.5 and 1, so 0.75.
    EXPECT_FLOAT_EQ(loaded.clip->Samples()[1], 0.25f);
    EXPECT_FLOAT_EQ(loaded.clip->Samples()[3], 0.75f);
}

TEST_F(WavFiles, LoadedClipPlaysThroughTheMixer) {
    World world;
    auto& mixer = world.AddSystem<AudioSystem>(Rate);
    mixer.UseDeviceClock(true);
    const auto tone = Sine(1000, 480);
    const fs::path p = dir / "tone.wav";
    ASSERT_TRUE(SaveWav(p, *AudioClip::FromSamples("tone", 1, Rate, tone), WavSampleFormat::Float32));
    // Passing the mixer's own rate makes the loaded clip match it, so output frames line up one to
    // one with the tone.
    auto loaded = LoadWav(p, mixer.SampleRate());
    ASSERT_TRUE(loaded) << loaded.error;
    auto* s = world.CreateObject("s")->AddComponent<AudioSource>();
    s->SetVolume(0.5f);
    s->PlayOneShot(loaded.clip);
    std::vector<float> out(480 * 2);
    mixer.Mix(out.data(), 480);
    for (int i = 0; i < 480; ++i) ASSERT_FLOAT_EQ(out[2 * i], 0.5f * tone[i]);
}

// Builds a 44-byte header followed by zeroed data. The size it declares, dataBytes, is separate
// from actualDataBytes, so a test can promise more data than the file holds.
std::vector<uint8_t> Header(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                            uint16_t blockAlign, uint32_t dataBytes, size_t actualDataBytes) {
    std::vector<uint8_t> b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        // WAV numbers are stored low byte first; shifting writes them that way whatever the byte
        // order of the machine.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte tag and size: 44 - 8 = 36, plus the data.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * blockAlign);
    u16(blockAlign);
    u16(bits);
    tag("data");
    u32(dataBytes);
    b.resize(b.size() + actualDataBytes, 0);
    return b;
}

TEST_F(WavFiles, BadFilesGiveClearErrorsNotCrashes) {
    const std::vector<uint8_t> good = Header(1, 1, 48000, 16, 2, 8, 8);
    // 12 bytes of RIFF header, 8 of chunk header and 16 of format fields make 36, so the copy ends
    // right before the data tag.
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    std::vector<uint8_t> noFormat = good;
    // Offset 12 holds the "fmt " tag. Renaming it turns the chunk into an unknown one while its
    // size stays valid, so the rest can still be walked.
    std::memcpy(noFormat.data() + 12, "junk", 4);
    // Each case is meant to fail for one reason. The text file has 13 bytes, enough to pass the
    // length check and fail on its tags; align.wav declares 2-byte blocks where two 16-bit
    // channels need 4; shortfmt.wav ends after 4 of the 16 format bytes.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty.wav", {}, "too short"},
        {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE"},
        {"nodata.wav", noData, "no data chunk"},
        {"noformat.wav", noFormat, "no format chunk"},
        {"surround.wav", Header(1, 6, 48000, 16, 12, 24, 24), "6 channels"},
        {"adpcm.wav", Header(2, 1, 48000, 4, 1, 8, 8), "unsupported sample format 2"},
        {"twelve.wav", Header(1, 1, 48000, 12, 2, 8, 8), "12 bits"},
        {"align.wav", Header(1, 2, 48000, 16, 2, 8, 8), "block size"},
        {"rate.wav", Header(1, 1, 0, 16, 2, 8, 8), "sample rate"},
        {"silent.wav", Header(1, 1, 48000, 16, 2, 0, 0), "no audio frames"},
        {"shortfmt.wav", std::vector<uint8_t>(good.begin(), good.begin() + 24), "format chunk is too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = Write(c.name, c.bytes);
        const AudioClipLoad r = LoadWav(p);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        // The message must also name the file, so that a failed load can be traced to its source.
        EXPECT_NE(r.error.find(c.name), std::string::npos) << r.error;
    }
    const AudioClipLoad missing = LoadWav(dir / "nowhere.wav");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("no such file"), std::string::npos);
    EXPECT_FALSE(LoadWav(dir));  // a folder
}

TEST_F(WavFiles, CutShortDataIsReadAsFarAsItGoesWithAWarning) {
    std::vector<uint8_t> bytes = Header(1, 1, 48000, 16, 2, 1000, 7);  // 3 whole frames and a half
    const AudioClipLoad r = DecodeWav(bytes, "cut.wav");
    ASSERT_TRUE(r) << r.error;
    // 7 bytes at 2 bytes per frame give 3 frames; the odd byte is dropped, and the declared 1000
    // bytes are not relied on.
    EXPECT_EQ(r.clip->Frames(), 3);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cut.wav"), std::string::npos);
}

TEST_F(WavFiles, OtherIntegerWidthsAndExtraChunksDecode) {
    // 8-bit unsigned, 24-bit signed, with a LIST chunk of odd size before the data
    struct Case {
        uint16_t bits;
        std::vector<uint8_t> payload;
        // 8-bit samples are centred on 128, so 255 gives 127 / 128. 24-bit ones are signed and low
        // byte first: 00 00 40 is 4194304, and divided by 8388608 that is 0.5.
        std::vector<float> expected;
    } cases[] = {
        {8, {0, 128, 255}, {-1.0f, 0.0f, 127.0f / 128.0f}},
        {24, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF}, {-1.0f, 0.5f, -1.0f / 8388608.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        std::vector<uint8_t> b = Header(1, 1, 8000, c.bits, static_cast<uint16_t>(c.bits / 8), 0, 0);
        b.resize(36);  // drop the empty data chunk, add LIST then data
        // The chunk declares 3 bytes but takes up 4, because chunks are padded to even length. A
        // reader that skipped just 3 would miss the data tag. The RIFF size from Header is still
        // 36, so decoding cannot depend on it here.
        const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
        b.insert(b.end(), std::begin(list), std::end(list));
        // The payloads are a few bytes long, so the size fits in the lowest byte.
        const uint8_t data[] = {'d', 'a', 't', 'a', static_cast<uint8_t>(c.payload.size()), 0, 0, 0};
        b.insert(b.end(), std::begin(data), std::end(data));
        b.insert(b.end(), c.payload.begin(), c.payload.end());
        const AudioClipLoad r = DecodeWav(b, "w.wav");
        ASSERT_TRUE(r) << r.error;
        ASSERT_EQ(r.clip->Samples().size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(r.clip->Samples()[i], c.expected[i]);
    }
}

TEST_F(WavFiles, RandomGarbageNeverCrashes) {
    std::mt19937 rng(1234);
    const std::vector<uint8_t> base =
        EncodeWav(*AudioClip::FromSamples("n", 2, 48000, Noise(64)), WavSampleFormat::Pcm16);
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> b = base;
        // One to eight bytes are overwritten at random places, which leaves much of the structure
        // intact and lets many inputs get past the first checks.
        const int flips = 1 + static_cast<int>(rng() % 8);
        for (int f = 0; f < flips; ++f) b[rng() % b.size()] = static_cast<uint8_t>(rng());
        // The + 1 lets the full length come up as well as zero, so both uncut and empty inputs are
        // possible.
        b.resize(rng() % (b.size() + 1));
        const AudioClipLoad r = DecodeWav(b, "fuzz");
        // Damaged input may still decode, but a failure has to carry a message.
        EXPECT_TRUE(r || !r.error.empty());
    }
}

}  // namespace
}  // namespace Engine::Testing
