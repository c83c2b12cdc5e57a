#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

// The answer of a load: a clip, or a message naming the file and what is wrong with it.
struct AudioClipLoad {
    AudioClipPtr clip;
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

enum class WavSampleFormat { Pcm16, Float32 };

// RIFF/WAVE reading: integer PCM of 8, 16, 24 or 32 bits and float of 32 or 64 bits (plain or in
// the extensible wrapper), mono or stereo, any rate from 1 Hz to 384 kHz. With a target rate above
// 0 the samples are resampled linearly to it. The clip is named after the file's stem. A data chunk
// that claims more bytes than the file holds is read as far as it goes (a common fault of writers
// that stream) with a warning; everything else that is wrong is an error, never a crash.
AudioClipLoad LoadWav(const std::filesystem::path& path, int targetSampleRate = 0);
AudioClipLoad DecodeWav(const std::vector<uint8_t>& bytes, const std::string& name, int targetSampleRate = 0);

// Writes a clip as a WAV file (through a temporary file renamed over the target). Pcm16 scales by
// 32768 (as reading does), rounds half to even and clamps to the 16-bit range. Returns false with a message
// in *error on failure.
std::vector<uint8_t> EncodeWav(const AudioClip& clip, WavSampleFormat format);
bool SaveWav(const std::filesystem::path& path, const AudioClip& clip, WavSampleFormat format,
             std::string* error = nullptr);

}  // namespace Engine
