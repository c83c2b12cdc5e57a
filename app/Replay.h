#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/WindowRun.h"

namespace Engine {
class World;
}

namespace App {

// A run kept for later: its seed and options, the data folder's files it started from, every input
// event with the frame it was handed over in, a hash of the game state after every frame, and the
// end line. Played back headless, the same events on the same start give the same run, frame for
// frame; when they do not, the first frame whose state differs is named.
//
// The file is one JSON object (version 1):
//   {"version": 1, "seed": 7, "level": 0, "runs": 2, "frames": 5412, "remote": ["k=v", ...],
//    "files": {"SaveFile.vantor": "...", ...}, "events": [[frame, kind, finger, x, y, mouse], ...],
//    "keys": [[frame, "F11", down], ...], "states": [h0, h1, ...], "end": "ball level 12, ..."}
// where kind is 0 for down, 1 move, 2 up, 3 cancel, positions are game screen pixels.

// The end line both print: "ball level N, money M, S.SS s, state HHHHHHHHHHHHHHHH".
std::string EndLine(Engine::World& world);
// A hash of what decides the rest of a run: the game state, the ball's place and number level,
// the money and the level reached, the game clock.
std::uint64_t StateHash(Engine::World& world);

// Plays like RunHeadless with the built-in player and writes the recording to `file`.
int RecordHeadless(const RunOptions& options, const std::filesystem::path& file);

// Plays the recording back headless in a fresh temporary data folder holding the recorded files;
// prints the end line and whether it matches. Exit code 0 when every frame matched, 1 when not or
// when the file cannot be used (the reason is printed).
int ReplayHeadless(const std::filesystem::path& file, std::ostream& out);

}  // namespace App
