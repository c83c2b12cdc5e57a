/*
 * Checks the haptics output that records each preset as a JSON line, the factory that creates it,
 * the fan-out to several outputs and, where the build enables it, controller rumble. The recorder
 * takes two clocks as functions, one for the wall-clock text and one for seconds, so tests can fix
 * both and compare lines as exact text. Records go to a temporary folder owned by the fixture and
 * are read back from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "services/haptics/FanOutHaptics.h"
#include "services/haptics/HapticsFactory.h"
#include "services/haptics/RecordingHaptics.h"

#if VANTOR_TEST_SDL_RUMBLE
#include "services/haptics/sdl/SdlControllerRumble.h"
#endif

namespace {

using Services::HapticPreset;

class HapticsStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two random draws make the folder name practically unique, so nothing is cleared before
        // use.
        std::random_device device;
        folder = std::filesystem::temp_directory_path() /
                 ("vantor-haptics-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Parsing throws on a malformed line, so merely reading a file through here also checks that
    // each line is valid JSON.
    std::vector<nlohmann::json> Lines(const std::filesystem::path& file) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::filesystem::path folder;
};

TEST_F(HapticsStandInTest, EveryPresetBecomesOneLineWithItsTimes) {
    double now = 1.25;
    // Goes up by one with each reading of the wall clock, so finding "wall-1" on the second line
    // shows that the clock is read once per preset.
    int wallTicks = 0;
    const auto file = folder / Services::RecordingHaptics::FileName;
    Services::RecordingHaptics recorder(
        file, [&] { return now; }, [&] { return "wall-" + std::to_string(wallTicks++); });
    const HapticPreset presets[] = {HapticPreset::SoftImpact, HapticPreset::Success, HapticPreset::Failure,
                                    HapticPreset::MediumImpact};
    for (HapticPreset p : presets) {
        recorder.Play(p);
        // The recorder's clock refers to this variable, so the four lines get 1.25, 1.75, 2.25 and
        // 2.75 seconds.
        now += 0.5;
    }
    EXPECT_EQ(recorder.Recorded(), 4);
    // The recorder is still open here, so Play must have passed each line on to the file, not kept
    // it in its own buffer.
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u);
    const char* names[] = {"SoftImpact", "Success", "Failure", "MediumImpact"};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].at("preset"), names[i]);
        EXPECT_DOUBLE_EQ(lines[i].at("seconds").get<double>(), 1.25 + 0.5 * static_cast<double>(i));
        EXPECT_EQ(lines[i].at("time"), "wall-" + std::to_string(i));
        // Exactly three fields, so an added one fails here even if the others are right.
        EXPECT_EQ(lines[i].size(), 3u);
    }
    // Field order is part of the record: time, seconds, preset.
    std::ifstream in(file);
    // Compared as raw text because nlohmann::json sorts object keys by default, which would hide
    // the written order.
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, R"({"time":"wall-0","seconds":1.25,"preset":"SoftImpact"})");
}

TEST_F(HapticsStandInTest, LinesAreValidJsonWhateverTheClocksSay) {
    struct Case {
        double seconds;
        std::string wall;
        std::string line;
    };
    const std::vector<Case> cases = {
        {3.0, "w", R"({"time":"w","seconds":3.0,"preset":"Success"})"},
        {0.1, "w", R"({"time":"w","seconds":0.1,"preset":"Success"})"},
        {1234567.015625, "w", R"({"time":"w","seconds":1234567.015625,"preset":"Success"})"},
        {-2.5, "w", R"({"time":"w","seconds":-2.5,"preset":"Success"})"},
        {std::nan(""), "w", R"({"time":"w","seconds":null,"preset":"Success"})"},
        {HUGE_VAL, "w", R"({"time":"w","seconds":null,"preset":"Success"})"},
        {1.0, "say \"hi\"\\\n\x01", R"({"time":"say \"hi\"\\\u000a\u0001","seconds":1.0,"preset":"Success"})"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.line);
        // A file for each case, since a recorder appends and earlier lines would otherwise be read
        // first.
        const auto file = folder / ("case-" + std::to_string(i) + ".jsonl");
        Services::RecordingHaptics recorder(
            file, [&] { return c.seconds; }, [&] { return c.wall; });
        recorder.Play(HapticPreset::Success);
        recorder.Play(HapticPreset::Success);  // the reused buffer starts clean
        std::ifstream in(file);
        std::string first, second;
        std::getline(in, first);
        std::getline(in, second);
        EXPECT_EQ(first, c.line);
        EXPECT_EQ(second, c.line);
        const auto lines = Lines(file);
        ASSERT_EQ(lines.size(), 2u);
        // Parsing undoes the escapes, so the clock's text must come back exactly, control
        // characters included.
        EXPECT_EQ(lines[0].at("time"), c.wall);
    }
}

TEST_F(HapticsStandInTest, ALaterSessionAppendsToTheRecord) {
    const auto file = folder / "haptics.jsonl";
    { Services::RecordingHaptics(file).Play(HapticPreset::Success); }
    { Services::RecordingHaptics(file).Play(HapticPreset::Failure); }
    // Both recorders were temporaries, each destroyed before the next statement. Two lines in
    // order show that the second opened the file for appending.
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("preset"), "Success");
    EXPECT_EQ(lines[1].at("preset"), "Failure");
    // The default wall clock writes UTC with milliseconds.
    const std::string time = lines[0].at("time");
    // An assertion that stops the test, because the indexing below needs the length. In
    // YYYY-MM-DDThh:mm:ss.mmmZ, position 10 is the T and the last of the 24 characters is the Z.
    ASSERT_EQ(time.size(), 24u) << time;
    EXPECT_EQ(time[10], 'T');
    EXPECT_EQ(time.back(), 'Z');
}

TEST_F(HapticsStandInTest, AnUnwritableRecordDropsPresetsWithoutStoppingTheGame) {
    Services::RecordingHaptics recorder(folder / "missing-folder" / "haptics.jsonl");
    EXPECT_NO_THROW(recorder.Play(HapticPreset::Success));
    EXPECT_NO_THROW(recorder.Play(HapticPreset::Failure));
    // The counter covers presets that were written, not calls to Play, so it stays at 0 after two
    // calls.
    EXPECT_EQ(recorder.Recorded(), 0);
}

TEST_F(HapticsStandInTest, PresetNamesRoundTrip) {
    for (HapticPreset p : {HapticPreset::SoftImpact, HapticPreset::Success, HapticPreset::Failure,
                           HapticPreset::MediumImpact}) {
        // Goes from preset to name and back, so a name that is missing or shared by two presets
        // fails for at least one of them. The names are what the record stores.
        const auto back = Services::HapticPresetFromName(Services::HapticPresetName(p));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, p);
    }
    // An unknown name gives an empty optional and not some default preset, so callers have to
    // check before using the result.
    EXPECT_FALSE(Services::HapticPresetFromName("Buzz").has_value());
}

TEST_F(HapticsStandInTest, TheFactoryRecordsHeadlessIntoTheGivenFolder) {
    Services::HapticsOptions options;
    options.dataFolder = folder;
    // Only the folder and the seconds clock are set; the other options keep their defaults, and
    // the result must still record.
    options.seconds = [] { return 3.0; };
    auto haptics = Services::CreateHaptics(options);
    ASSERT_NE(haptics, nullptr);
    haptics->Play(HapticPreset::MediumImpact);
    const auto lines = Lines(folder / "haptics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("preset"), "MediumImpact");
    EXPECT_DOUBLE_EQ(lines[0].at("seconds").get<double>(), 3.0);
}

TEST_F(HapticsStandInTest, FanOutPlaysOnEveryOutputInOrder) {
    Services::FanOutHaptics fan;
    // Add takes a unique_ptr, so the fan-out owns its outputs and the test can watch them only
    // through their files.
    fan.Add(std::make_unique<Services::RecordingHaptics>(folder / "a.jsonl"));
    fan.Add(nullptr);  // ignored
    fan.Add(std::make_unique<Services::RecordingHaptics>(folder / "b.jsonl"));
    // Counts two and not three, so the null was left out when added and Play has no empty entry to
    // step over.
    EXPECT_EQ(fan.OutputCount(), 2u);
    fan.Play(HapticPreset::SoftImpact);
    EXPECT_EQ(Lines(folder / "a.jsonl").size(), 1u);
    EXPECT_EQ(Lines(folder / "b.jsonl").size(), 1u);
}

#if VANTOR_TEST_SDL_RUMBLE
// No controller is plugged into the test machine: the rumble must start, find none, and let every
// preset pass quietly. With one plugged in, it must keep it.
TEST_F(HapticsStandInTest, ControllerRumbleStartsWithOrWithoutAController) {
    // The final 0 leaves a value that is already in the environment alone. This has to run before
    // Create starts SDL; the dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string why;
    auto rumble = Services::SdlControllerRumble::Create(&why);
    // A null result means the controller subsystem could not start, which depends on the machine,
    // so the test is skipped with the reason and not failed.
    if (!rumble) GTEST_SKIP() << "no controller subsystem here: " << why;
    const bool has = rumble->HasController();
    for (HapticPreset p : {HapticPreset::SoftImpact, HapticPreset::Success, HapticPreset::Failure,
                           HapticPreset::MediumImpact})
        EXPECT_NO_THROW(rumble->Play(p));
    // Playing must not change whether a controller is held, whichever way it started.
    EXPECT_EQ(rumble->HasController(), has);
}

TEST_F(HapticsStandInTest, RumblePulsesGrowFromSoftToFailure) {
    using R = Services::SdlControllerRumble;
    const auto soft = R::PulseOf(HapticPreset::SoftImpact);
    const auto medium = R::PulseOf(HapticPreset::MediumImpact);
    const auto success = R::PulseOf(HapticPreset::Success);
    const auto failure = R::PulseOf(HapticPreset::Failure);
    // Two separate pairs are ranked, soft below medium and success below failure, each by strength
    // of the low motor and by length. No order between the pairs is required, so those values can
    // be tuned freely.
    EXPECT_LT(soft.low, medium.low);
    EXPECT_LT(soft.milliseconds, medium.milliseconds);
    EXPECT_GT(failure.milliseconds, success.milliseconds);
    EXPECT_GT(failure.low, success.low);  // a failure is felt low and long
    // A pulse of zero length would not be felt, so each preset needs a positive duration.
    for (auto p : {soft, medium, success, failure}) EXPECT_GT(p.milliseconds, 0u);
}
#endif

}  // namespace
