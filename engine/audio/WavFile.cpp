/*
 * Converts RIFF/WAVE bytes to float clips and back. LoadWav reads a whole file into memory and
 * hands it to DecodeWav, which walks the chunks, checks the format and only then converts the
 * samples; a failed check returns a null clip with a message. SaveWav takes the bytes EncodeWav
 * builds and puts them on disk. Numbers are read and written byte by byte in little-endian order,
 * so the integers don't depend on the host's byte order. No state is kept between calls.
 */
#include "engine/audio/WavFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/storage/Log.h"

namespace Engine {

namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift, because p[3] << 24 on a plain int could run into the sign
// bit.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Expects a format and bit width that DecodeWav has already accepted. PCM lands in -1 up to just
// below 1, while float samples pass through unscaled, even beyond that range.
float DecodeSample(const uint8_t* p, uint16_t format, uint16_t bits) {
    if (format == FormatFloat) {
        if (bits == 32) {
            float f;
            const uint32_t u = U32(p);
            std::memcpy(&f, &u, sizeof f);
            return f;
        }
        uint64_t u = 0;
        // Goes from the last byte down, so p[7] ends up as the top byte of the little-endian
        // double.
        for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
        double d;
        std::memcpy(&d, &u, sizeof d);
        return static_cast<float>(d);
    }
    switch (bits) {
        case 8:
            // Byte 0 gives -1, 128 gives 0 and 255 gives about 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        case 24: {
            int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            // Extends the sign of the 24-bit value by hand: bytes FF FF FF read as 0xFFFFFF, and
            // subtracting 0x1000000 makes that -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        // Only 32-bit PCM gets here, since DecodeWav turns away other widths.
        default:
            return static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
    }
}

AudioClipLoad Fail(const std::string& name, const std::string& what) {
    return {nullptr, name + ": " + what};
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

AudioClipLoad DecodeWav(const std::vector<uint8_t>& bytes, const std::string& name, int targetSampleRate) {
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    // The RIFF tag, the size and the WAVE tag take 12 bytes, so the comparisons below stay inside
    // the buffer. The size stored in the header is not consulted; the vector's own size sets the
    // bounds.
    if (size < 12) return Fail(name, "too short to be a WAV file (" + std::to_string(size) + " bytes)");
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(name, "not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    bool truncated = false;

    size_t at = 12;
    // Runs only while a full 8-byte chunk header is left, which also keeps the subtraction for
    // `available` from wrapping.
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        const uint32_t chunkSize = U32(chunk + 4);
        const size_t bodyAt = at + 8;
        const size_t available = size - bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the claimed size and the bytes really present must cover the 16 bytes read
            // below.
            if (chunkSize < 16 || available < 16) return Fail(name, "format chunk is too short");
            const uint8_t* f = data + bodyAt;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (format == FormatExtensible) {
                if (chunkSize < 40 || available < 40)
                    return Fail(name, "extensible format chunk is too short");
                format = U16(f + 24);  // the first two bytes of the sub-format identifier
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = data + bodyAt;
            sampleBytes = chunkSize;
            if (sampleBytes > available) {
                sampleBytes = available;
                truncated = true;
            }
            // With the format known the walk can end here. If the data chunk came first, it goes
            // on to look for a format chunk behind it.
            if (haveFormat) break;
        }
        // A chunk reaching past the end has no successor. Stopping here also bounds the next
        // offset to one past `size`, when a final odd chunk lacks its padding byte, and the loop
        // condition handles that.
        if (chunkSize > available) break;
        at = bodyAt + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }

    // These checks wait until the walk is over because the two chunks may come in either order.
    if (!haveFormat) return Fail(name, "no format chunk");
    if (!samples) return Fail(name, "no data chunk");
    const bool intOk = format == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == FormatFloat && (bits == 32 || bits == 64);
    if (!intOk && !floatOk)
        return Fail(name, "unsupported sample format " + std::to_string(format) + " with " +
                              std::to_string(bits) +
                              " bits (integer PCM of 8/16/24/32 bits or float of 32/64 bits expected)");
    if (channels != 1 && channels != 2)
        return Fail(name, std::to_string(channels) + " channels; only mono and stereo are supported");
    if (rate < 1 || rate > 384000)
        return Fail(name, "sample rate " + std::to_string(rate) + " Hz is out of range");
    const size_t bytesPerSample = bits / 8u;
    // 16-bit stereo must have blocks of 2 * 2 = 4 bytes. Passing this check also means blockAlign
    // is not zero, which the division below relies on.
    if (blockAlign != channels * bytesPerSample)
        return Fail(name, "block size " + std::to_string(blockAlign) + " does not match " +
                              std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");
    // Rounds down, so an incomplete last frame is dropped: 10 bytes in blocks of 4 make 2 frames.
    const size_t frames = sampleBytes / blockAlign;
    if (frames == 0) return Fail(name, "has no audio frames");
    if (truncated)
        Log::Warning(name + ": data chunk is cut short; reading the " + std::to_string(frames) +
                     " frames present");

    std::vector<float> out(frames * channels);
    // Walks single samples, not frames, so the interleaved channel order carries over unchanged.
    for (size_t i = 0; i < out.size(); ++i) out[i] = DecodeSample(samples + i * bytesPerSample, format, bits);
    auto clip = AudioClip::FromSamples(name, channels, static_cast<int>(rate), std::move(out));
    if (targetSampleRate > 0 && targetSampleRate != clip->SampleRate())
        clip = clip->Resampled(targetSampleRate);
    return {std::move(clip), {}};
}

AudioClipLoad LoadWav(const std::filesystem::path& path, int targetSampleRate) {
    const std::string shown = path.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Fail(shown, "no such file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(shown, "cannot be opened");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail(shown, "read error");
    AudioClipLoad r = DecodeWav(bytes, shown, targetSampleRate);
    // Decoding used the full path so that its messages show it. The clip is then rebuilt under its
    // short name, with the rate and samples it has after any resampling.
    if (r.clip) {
        // Name the clip after the asset, not the path it was read from.
        r.clip = std::make_shared<const AudioClip>(path.stem().string(), r.clip->Channels(),
                                                   r.clip->SampleRate(), r.clip->Samples());
    }
    return r;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip, WavSampleFormat format) {
    const uint16_t bits = format == WavSampleFormat::Pcm16 ? 16 : 32;
    const auto channels = static_cast<uint16_t>(clip.Channels());
    const auto blockAlign = static_cast<uint16_t>(channels * bits / 8);
    const auto dataBytes = static_cast<uint32_t>(clip.Samples().size() * (bits / 8u));
    std::vector<uint8_t> out;
    // 44 bytes of header: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data chunk's
    // own header.
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36. Three frames of
    // 16-bit stereo hold 12 data bytes, so 48 is stored and the output is 56 bytes long.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, format == WavSampleFormat::Pcm16 ? FormatPcm : FormatFloat);
    Put16(out, channels);
    Put32(out, static_cast<uint32_t>(clip.SampleRate()));
    Put32(out, static_cast<uint32_t>(clip.SampleRate()) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bits);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : clip.Samples()) {
        if (format == WavSampleFormat::Pcm16) {
            // The same scale as reading (1/32768), so a round trip is off by half a step at most.
            const float c = std::isfinite(s) ? std::fmax(-1.0f, std::fmin(1.0f, s)) : 0.0f;
            // Full scale has no positive 16-bit counterpart: 1.0 scales to 32768 and is capped at
            // 32767, while -1.0 fits exactly as -32768. Non-finite samples were already turned
            // into 0.
            const float scaled = std::fmin(32767.0f, std::nearbyint(c * 32768.0f));
            Put16(out, static_cast<uint16_t>(static_cast<int16_t>(scaled)));
        } else {
            uint32_t u;
            // Copies the bits as they are, so float samples are neither clamped nor rounded.
            std::memcpy(&u, &s, sizeof u);
            Put32(out, u);
        }
    }
    return out;
}

bool SaveWav(const std::filesystem::path& path, const AudioClip& clip, WavSampleFormat format,
             std::string* error) {
    const std::vector<uint8_t> bytes = EncodeWav(clip, format);
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error) *error = temp.string() + ": cannot be written";
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a failed write shows in the stream state checked
        // next.
        out.flush();
        if (!out) {
            if (error) *error = temp.string() + ": write failed";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    // If the rename fails, the temporary file is removed. Reusing `ec` for that is harmless, as
    // the message doesn't draw on it.
    if (ec) {
        std::filesystem::remove(temp, ec);
        if (error) *error = path.string() + ": cannot be replaced";
        return false;
    }
    return true;
}

}  // namespace Engine
