// vantor_sound_export <folder>: writes each synthesised clip of the game as <folder>/<name>.wav
// (16-bit PCM), to listen to them in any player or to ship them as files.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/audio/WavFile.h"
#include "game/presentation/sound/SoundBank.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    std::set<std::string> written;
    int failures = 0;
    for (const Game::SoundBank::Entry& entry : Game::SoundBank::Catalogue()) {
        if (!written.insert(entry.name).second) continue;  // in two lists, one file
        const Engine::AudioClipPtr clip = Game::SoundBank::Clip(entry.name);
        const std::filesystem::path file = folder / (entry.name + ".wav");
        std::string error;
        if (!clip || !Engine::SaveWav(file, *clip, Engine::WavSampleFormat::Pcm16, &error)) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("%s  %.2f s\n", file.c_str(), clip->Length());
    }
    return failures ? 1 : 0;
}
