/*
 * Records an automatic play-through as JSON and plays such a file back to check that it gives the
 * same game. RecordHeadless stores the starting files, taps the input steps as they pass, and
 * hashes the state after each frame. ReplayHeadless loads all of that through ReadRecording,
 * rebuilds the starting files in a temporary folder, queues the steps at their frames and compares
 * hashes. Both sides share the frame length, StateHash and EndLine, so a change to one of these
 * makes existing recordings stop matching.
 */
#include "app/Replay.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "engine/core/World.h"
#include "engine/input/SyntheticInput.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonDocument.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateHandler.h"
#include "game/economy/ScoreManager.h"
#include "game/player/PlayerManager.h"

namespace App {

using namespace Engine;
using Json = nlohmann::ordered_json;

namespace {

constexpr int FormatVersion = 1;
// A recording of many levels stays well below this; anything larger is not one of ours.
constexpr std::size_t MaxRecordingBytes = 256u << 20;
// Recording and replay must advance by the same step, because the game clock is part of the hashed
// state.
constexpr float FrameSeconds = 1.0f / 60.0f;

// A running hash in the manner of FNV-1a: each byte is xored in and the result multiplied, so the
// order of the calls matters as well as the values.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(T value) {
        // The raw bytes are hashed, so floats are compared bit for bit: 0.0 and -0.0 give
        // different results. Pass plain numbers, since padding inside a struct would add bytes of
        // no fixed value.
        Bytes(&value, sizeof value);
    }
};

std::int32_t Money(World& world) {
    if (auto* gm = world.Find<Game::GameManager>())
        if (auto* score = gm->ScoreManager()) return score->GameScore();
    // Without a manager or a score the money counts as 0, so the hash and the end line work in
    // scenes that have neither.
    return 0;
}

// The data folder's own files a run reads at start; the reports it only appends to are left out.
bool RecordedFile(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // The patterns with a trailing dot or dash catch names with a suffix: both "a.jsonl" and
    // "a.jsonl.1" are left out.
    return !name.ends_with(".jsonl") && name.find(".jsonl.") == std::string::npos &&
           name.find(".broken-") == std::string::npos && name.find(".tmp-") == std::string::npos;
}

std::string Hex(std::uint64_t value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, value);
    return buf;
}

// These numbers are written to the file and index the phases array in ReadRecording, so the two
// have to change together.
int KindOf(RawPhase phase) {
    switch (phase) {
        case RawPhase::Down:
            return 0;
        case RawPhase::Move:
            return 1;
        case RawPhase::Up:
            return 2;
        case RawPhase::Cancel:
            return 3;
    }
    return 1;
}

}  // namespace

std::uint64_t StateHash(World& world) {
    Hasher h;
    const std::string& scene = world.Scenes().ActiveScene().Name();
    h.Bytes(scene.data(), scene.size());
    // A part that does not exist adds nothing to the hash. The parts that do exist are added in a
    // fixed order, and reordering them changes the result.
    if (auto* state = VantorCore::GameStateHandler::Instance())
        h.Add(static_cast<int>(state->CurrentState()));
    if (auto* player = Game::PlayerManager::Instance()) {
        const Vec3 p = player->GetTransform().Position();
        h.Add(p.x);
        h.Add(p.y);
        h.Add(p.z);
        h.Add(player->NumberLevel());
    }
    h.Add(Money(world));
    if (auto* gm = world.Find<Game::GameManager>())
        if (const auto* save = gm->ActiveSaveData()) h.Add(save->levelNumber);
    h.Add(Time::TimeSinceStart());
    return h.h;
}

std::string EndLine(World& world) {
    const auto* player = Game::PlayerManager::Instance();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", Time::TimeSinceStart());
    return "ball level " + std::to_string(player ? player->NumberLevel() : 0) + ", money " +
           std::to_string(Money(world)) + ", " + seconds + " s, state " + Hex(StateHash(world));
}

int RecordHeadless(const RunOptions& options, const std::filesystem::path& file) {
    Json record;
    record["version"] = FormatVersion;
    record["seed"] = options.seed;
    record["level"] = options.game.level;
    record["runs"] = options.runs;
    record["remote"] = options.game.remoteOverrides;
    Json files = Json::object();
    std::error_code ec;
    // The files are copied before the session is made, so the recording holds them as they stood
    // before the run could change them. If the folder cannot be opened, the loop has no entries
    // and no file is recorded from it.
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder::Path(), ec)) {
        if (!entry.is_regular_file(ec) || !RecordedFile(entry.path())) continue;
        if (auto bytes = ReadFile(entry.path(), nullptr, MaxDocumentBytes))
            files[entry.path().filename().string()] = *bytes;
    }
    // Stored under a fixed name whatever the source file is called, because ReplayHeadless looks
    // for that name. It replaces a file of the same name taken from the data folder.
    if (options.game.remoteConfig && !options.game.remoteConfig->empty())
        if (auto bytes = ReadFile(*options.game.remoteConfig, nullptr, MaxDocumentBytes))
            files["remote-config.json"] = *bytes;
    record["files"] = std::move(files);

    SessionOptions s;
    s.game = options.game;
    s.width = options.width;
    s.height = options.height;
    s.seed = options.seed;
    s.autoplay = true;
    GameSession session(s, nullptr);
    AutoPlayer& autoplayer = *session.Autoplayer();
    autoplayer.fixedLevel = options.game.level;

    // The tap below captures this by reference, so each step is stamped with the frame that the
    // loop is in when the step passes.
    int frame = 0;
    Json events = Json::array();
    Json keys = Json::array();
    session.Finger().SetTap([&](const SyntheticInput::Step& step) {
        if (step.isKey)
            keys.push_back(Json::array({frame, step.key, step.down}));
        else
            events.push_back(Json::array(
                {frame, KindOf(step.phase), step.fingerId, step.position.x, step.position.y, step.isMouse}));
    });
    // With neither runs nor frames given, one run is played. With frames alone, the run goal is 0
    // and only the frame limit ends the loop.
    const int runs = options.runs > 0 ? options.runs : (options.frames > 0 ? 0 : 1);
    // The default limit is 36000 frames, ten minutes of game time, for each run: 3 runs may take
    // up to 108000 frames.
    const int limit = options.frames > 0 ? options.frames : 60 * 60 * 10 * std::max(runs, 1);
    std::vector<std::uint64_t> states;
    session.Start();
    std::size_t printed = 0;
    for (; frame < limit && !(runs > 0 && static_cast<int>(autoplayer.Runs().size()) >= runs); ++frame) {
        session.Frame(FrameSeconds);
        // One hash for each frame played keeps the list as long as the frame count, which
        // ReadRecording insists on.
        states.push_back(StateHash(session.World()));
        for (; printed < autoplayer.Runs().size(); ++printed)
            std::cout << "run " << printed + 1 << ": " << AutoPlayer::Describe(autoplayer.Runs()[printed])
                      << "\n";
    }
    // The tap writes to local arrays that are moved away below and destroyed before the session,
    // so it is removed first.
    session.Finger().SetTap(nullptr);
    // Taken before the quit is sent, so nothing done on quitting can show in it. ReplayHeadless
    // keeps the same order.
    const std::string end = EndLine(session.World());
    record["frames"] = frame;
    record["events"] = std::move(events);
    record["keys"] = std::move(keys);
    record["states"] = states;
    record["end"] = end;
    session.World().SendApplicationQuit();

    const WriteResult written = WriteFileAtomic(file, record.dump());
    std::cout << "end: " << end << "\n";
    if (!written) {
        std::cerr << "could not write the recording: " << written.error << "\n";
        return 1;
    }
    std::cout << "recorded " << frame << " frames to " << file.string() << "\n";
    return 0;
}

namespace {

// A parsed recording, with the steps grouped by frame so that playback can look up what to queue
// before each one.
struct Recording {
    std::uint32_t seed = 1;
    int level = 0;
    int frames = 0;
    std::vector<std::string> remote;
    std::map<std::string, std::string> files;
    std::map<int, std::vector<SyntheticInput::Step>> steps;
    std::vector<std::uint64_t> states;
    std::string end;
};

// Reads and checks the whole recording before anything is played.
bool ReadRecording(const std::filesystem::path& file, Recording& out, std::string& error) {
    std::string why;
    const auto bytes = ReadFile(file, &why, MaxRecordingBytes);
    if (!bytes) {
        error = why;
        return false;
    }
    Json doc;
    if (!ParseJsonObject(*bytes, doc, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    // A missing key, a wrong type and a value out of range all throw, and the catch below turns
    // each into one message. On failure the output may be partly filled, so callers must not use
    // it.
    try {
        // A recording without a version reads as 0 and is refused like a wrong one.
        if (doc.value("version", 0) != FormatVersion) {
            error = file.string() + ": version: expected " + std::to_string(FormatVersion);
            return false;
        }
        out.seed = doc.at("seed").get<std::uint32_t>();
        out.level = doc.at("level").get<int>();
        out.frames = doc.at("frames").get<int>();
        if (out.frames < 0 || out.level < 0) throw std::out_of_range("frames and level must be 0 or more");
        out.remote = doc.at("remote").get<std::vector<std::string>>();
        for (const auto& [name, text] : doc.at("files").items()) {
            // ReplayHeadless joins these names to its temporary folder, so a name such as "../a"
            // could place a file outside it.
            if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
                throw std::out_of_range("files: \"" + name + "\" is not a plain file name");
            out.files[name] = text.get<std::string>();
        }
        for (const auto& e : doc.at("events")) {
            SyntheticInput::Step step;
            const int frame = e.at(0).get<int>();
            const int kind = e.at(1).get<int>();
            // The kind has to be checked before it indexes phases. With 100 frames the valid frame
            // numbers are 0 to 99, as a later step would never be played.
            if (frame < 0 || frame >= out.frames || kind < 0 || kind > 3)
                throw std::out_of_range("events: frame or kind out of range");
            constexpr RawPhase phases[] = {RawPhase::Down, RawPhase::Move, RawPhase::Up, RawPhase::Cancel};
            step.phase = phases[kind];
            step.fingerId = e.at(2).get<std::int64_t>();
            step.position = Vec2(e.at(3).get<float>(), e.at(4).get<float>());
            step.isMouse = e.at(5).get<bool>();
            out.steps[frame].push_back(step);
        }
        for (const auto& k : doc.at("keys")) {
            SyntheticInput::Step step;
            const int frame = k.at(0).get<int>();
            if (frame < 0 || frame >= out.frames) throw std::out_of_range("keys: frame out of range");
            step.isKey = true;
            step.key = k.at(1).get<std::string>();
            step.down = k.at(2).get<bool>();
            out.steps[frame].push_back(step);
        }
        out.states = doc.at("states").get<std::vector<std::uint64_t>>();
        // ReplayHeadless indexes this list by frame without a check of its own.
        if (out.states.size() != static_cast<std::size_t>(out.frames))
            throw std::out_of_range("states: expected one per frame");
        out.end = doc.at("end").get<std::string>();
    } catch (const std::exception& e) {
        error = file.string() + ": not a usable recording (" + e.what() + ")";
        return false;
    }
    return true;
}

}  // namespace

int ReplayHeadless(const std::filesystem::path& file, std::ostream& out) {
    Recording rec;
    std::string error;
    if (!ReadRecording(file, rec, error)) {
        out << "replay: " << error << "\n";
        return 1;
    }
    // The run starts from the recorded files, never from the player's own.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("vantor-roll-replay-" + std::to_string(::getpid()));
    std::error_code ec;
    // The process number keeps replays that run side by side apart. A folder left by an earlier
    // process with the same number is emptied first, so no stale file joins the run.
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    for (const auto& [name, text] : rec.files) {
        if (const WriteResult w = WriteFileAtomic(data / name, text); !w) {
            out << "replay: " << w.error << "\n";
            std::filesystem::remove_all(data, ec);
            return 1;
        }
    }
    // Set once the files are in place and before the session is made, so that the session starts
    // from them.
    DataFolder::SetOverride(data);

    int firstDifference = -1;
    std::uint64_t recordedState = 0, replayedState = 0;
    std::string end;
    {
        // The session lives in this inner block so that it is gone before the override is cleared
        // and its folder deleted.
        SessionOptions s;
        s.game.level = rec.level;
        s.game.remoteOverrides = rec.remote;
        if (rec.files.count("remote-config.json")) s.game.remoteConfig = data / "remote-config.json";
        s.seed = rec.seed;
        // With the built-in player off, the input comes from the recorded steps queued below.
        s.autoplay = false;
        GameSession session(s, nullptr);
        session.Start();
        for (int frame = 0; frame < rec.frames; ++frame) {
            // Steps are queued before the frame they were stamped with, and in their stored order.
            if (auto it = rec.steps.find(frame); it != rec.steps.end())
                for (const auto& step : it->second) session.Finger().Queue(step);
            session.Frame(FrameSeconds);
            const std::uint64_t state = StateHash(session.World());
            // Only the first mismatch is kept, since later frames tend to differ as a consequence.
            // Playback still goes on to the last frame, so the end line can be compared by eye.
            if (firstDifference < 0 && state != rec.states[static_cast<std::size_t>(frame)]) {
                firstDifference = frame;
                recordedState = rec.states[static_cast<std::size_t>(frame)];
                replayedState = state;
            }
        }
        end = EndLine(session.World());
        session.World().SendApplicationQuit();
    }
    DataFolder::ClearOverride();
    std::filesystem::remove_all(data, ec);

    out << "end: " << end << "\n";
    if (firstDifference >= 0) {
        out << "replay differs from the recording first at frame " << firstDifference << " (recorded state "
            << Hex(recordedState) << ", replayed " << Hex(replayedState) << "); recorded end: " << rec.end
            << "\n";
        return 1;
    }
    // For a recording of 0 frames the loop compared nothing, and this is the only check.
    if (end != rec.end) {
        out << "replay ends differently: recorded end: " << rec.end << "\n";
        return 1;
    }
    out << "replay matches the recording: " << rec.frames << " frames\n";
    return 0;
}

}  // namespace App
