#pragma once

#include <stdexcept>
#include <string>

namespace Game {

// A play request named a clip the audio manager was not given: an authoring error.
class AudioClipNotFoundError : public std::runtime_error {
public:
    static constexpr const char* Message = "Given audio clip name doesn't exist in Audio Manager";

    explicit AudioClipNotFoundError(std::string name)
        : std::runtime_error(std::string(Message) + ": " + name), clipName(std::move(name)) {}
    const std::string& ClipName() const { return clipName; }

private:
    std::string clipName;
};

}  // namespace Game
