/*
 * Mixes the playing voices into a stereo buffer and manages the sources that own them. Play and
 * PlayOneShot take a voice from a fixed pool, and Render advances it, called from Mix for a device
 * or from OnAnimate when game time drives the clock. Sources, voices and settings are shared under
 * one mutex. Ended voices are only marked finished while rendering; their clips move to the
 * released list later and are freed after the lock is dropped.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/SoftClip.h"

namespace Engine {

namespace {
float Clamp01f(float v) {
    return std::isfinite(v) ? std::fmin(1.0f, std::fmax(0.0f, v)) : 0.0f;
}
}  // namespace

AudioSystem::AudioSystem(int rate, int maxVoices) : sampleRate(rate) {
    if (rate < 1) throw std::invalid_argument("audio mixer: sample rate must be positive");
    if (maxVoices < 1) throw std::invalid_argument("audio mixer: needs at least one voice");
    // The pool is never resized after this, so pointers to voices stay valid, and a sound that
    // finds no voice to take is dropped.
    voices.resize(static_cast<size_t>(maxVoices));
    released.reserve(static_cast<size_t>(maxVoices));
}

AudioSystem::~AudioSystem() = default;

// ---- device ---------------------------------------------------------------------------------

void AudioSystem::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Voices add to the buffer, so it has to start silent. Each frame holds two floats, left and
    // right.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex);
    for (Voice& v : voices) {
        if (!v.active || v.finished) continue;
        const Source& s = sources[v.source];
        // The slot may have been given to a new source since this voice started; the generation
        // tells the two apart.
        if (!s.used || s.generation != v.sourceGeneration) {
            // Only marked here: the clip stays in the voice, so mixing does not free it.
            v.finished = true;
            continue;
        }
        Render(v, s, out, frames);
    }
    // Applied to the finished sum, because several voices together can go beyond the range each
    // keeps alone.
    for (int i = 0; i < frames * 2; ++i) out[i] = SoftClip(out[i]);
}

void AudioSystem::SetSampleRate(int rate) {
    if (rate < 1) return;
    std::lock_guard lock(mutex);
    sampleRate = rate;
}

int AudioSystem::SampleRate() const {
    std::lock_guard lock(mutex);
    return sampleRate;
}

void AudioSystem::UseDeviceClock(bool deviceDriven) {
    std::lock_guard lock(mutex);
    deviceClock = deviceDriven;
    // Drops the fraction of a frame left from game time, so it does not carry over into the new
    // mode.
    pendingFrames = 0;
}

bool AudioSystem::DeviceClock() const {
    std::lock_guard lock(mutex);
    return deviceClock;
}

void AudioSystem::OnAnimate(float, float unscaledDeltaTime) {
    {
        std::lock_guard lock(mutex);
        if (!deviceClock && unscaledDeltaTime > 0) {
            // Carries the part of a frame that does not fit. At 48000 Hz a step of 0.0101 s is
            // 484.8 frames: 484 are played and 0.8 waits, so the next equal step makes 485.6 and
            // plays 485.
            pendingFrames += static_cast<double>(unscaledDeltaTime) * sampleRate;
            const auto whole = static_cast<int>(std::floor(pendingFrames));
            pendingFrames -= whole;
            if (whole > 0) {
                for (Voice& v : voices) {
                    if (!v.active || v.finished) continue;
                    const Source& s = sources[v.source];
                    if (!s.used || s.generation != v.sourceGeneration) {
                        v.finished = true;
                        continue;
                    }
                    // Without a buffer the voice only moves on in its clip, so sounds still end on
                    // time when no device pulls them.
                    Render(v, s, nullptr, whole);
                }
            }
        }
        Reap();
    }
    released.clear();  // clips freed here, on the game thread, outside the lock
}

// Call with the lock held. Clips are moved out rather than freed, so the caller can drop them
// after unlocking, and the reset makes the voice available again.
void AudioSystem::Reap() {
    for (Voice& v : voices) {
        if (v.active && v.finished) {
            released.push_back(std::move(v.clip));
            v = Voice{};
        }
    }
}

// ---- mixing ---------------------------------------------------------------------------------

bool AudioSystem::Audible(const Voice&, const Source& s) const {
    // A source's own pause holds even when it ignores the listener's pause.
    if (s.paused) return false;
    return !paused || s.params.ignoreListenerPause;
}

double AudioSystem::Step(const Voice& v, const Source& s) const {
    // A one-shot keeps the pitch it was started with; the source's own clip follows pitch changes
    // while it plays.
    const float pitch = v.oneShot ? v.pitch : s.params.pitch;
    // Clip frames to advance per output frame: a 22050 Hz clip in a 44100 Hz mix at pitch 2 gives
    // 0.5 * 2 = 1.
    return static_cast<double>(v.clip->SampleRate()) / sampleRate * pitch;
}

// Adds a voice to the output, or only advances it when there is no buffer. Call with the lock held
// and the voice's source checked, since neither is tested here.
void AudioSystem::Render(Voice& v, const Source& s, float* out, int frames) {
    // Leaves before the position moves, so a paused voice resumes where it was; a muted one keeps
    // advancing below.
    if (!Audible(v, s)) return;
    const AudioClip& clip = *v.clip;
    const int length = clip.Frames();
    if (length == 0) {
        v.finished = true;
        return;
    }
    const bool loop = !v.oneShot && s.params.loop;
    const double step = Step(v, s);
    const double end = length;

    if (!out || s.params.mute) {  // silent: only the place in the clip moves on
        v.position += step * frames;
        if (v.position >= end) {
            if (loop)
                v.position = std::fmod(v.position, end);
            else
                v.finished = true;
        }
        return;
    }

    // Master and source volume are read again for each block, so changes reach sounds already
    // playing, one-shots included.
    const float gain = masterVolume * s.params.volume * v.gain;
    const float* data = clip.Samples().data();
    const bool stereo = clip.Channels() == 2;
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (!loop) {
                v.finished = true;
                break;
            }
            pos = std::fmod(pos, end);
        }
        const auto i0 = static_cast<int>(pos);
        const auto frac = static_cast<float>(pos - i0);
        int i1 = i0 + 1;
        // A loop blends its last frame into its first so the seam is smooth; otherwise the last
        // frame is held.
        if (i1 >= length) i1 = loop ? 0 : length - 1;
        float l, r;
        if (stereo) {
            l = data[2 * i0] + (data[2 * i1] - data[2 * i0]) * frac;
            r = data[2 * i0 + 1] + (data[2 * i1 + 1] - data[2 * i0 + 1]) * frac;
        } else {
            l = r = data[i0] + (data[i1] - data[i0]) * frac;
        }
        out[2 * i] += l * gain;
        out[2 * i + 1] += r * gain;
        pos += step;
    }
    // Settles an end reached exactly at the block's edge, so the voice does not count as playing
    // until the next block, and a looping position stays inside the clip.
    if (!v.finished && pos >= end) {
        if (loop)
            pos = std::fmod(pos, end);
        else
            v.finished = true;
    }
    v.position = pos;
}

// ---- listener -------------------------------------------------------------------------------

void AudioSystem::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex);
    masterVolume = Clamp01f(volume);
}
float AudioSystem::MasterVolume() const {
    std::lock_guard lock(mutex);
    return masterVolume;
}
void AudioSystem::SetPaused(bool value) {
    std::lock_guard lock(mutex);
    paused = value;
}
bool AudioSystem::Paused() const {
    std::lock_guard lock(mutex);
    return paused;
}

// ---- sources --------------------------------------------------------------------------------

const AudioSystem::Source* AudioSystem::Find(AudioSourceHandle h) const {
    // A handle to a destroyed source fails the used or generation test, so callers treat null as
    // nothing to do.
    if (!h || h.index >= sources.size()) return nullptr;
    const Source& s = sources[h.index];
    return s.used && s.generation == h.generation ? &s : nullptr;
}
AudioSystem::Source* AudioSystem::Find(AudioSourceHandle h) {
    return const_cast<Source*>(static_cast<const AudioSystem*>(this)->Find(h));
}

// The voice playing the source's own clip. Play reuses it, so a source has at most one that is
// unfinished.
AudioSystem::Voice* AudioSystem::MainVoice(uint32_t source) {
    for (Voice& v : voices)
        if (v.active && !v.finished && !v.oneShot && v.source == source) return &v;
    return nullptr;
}
const AudioSystem::Voice* AudioSystem::MainVoice(uint32_t source) const {
    return const_cast<AudioSystem*>(this)->MainVoice(source);
}

// Takes the first idle or finished voice, else cuts off the one-shot with the lowest serial, the
// oldest. Own clips of sources are not cut off, so the result is null when they fill the pool.
AudioSystem::Voice* AudioSystem::FreeVoice() {
    Voice* oldestOneShot = nullptr;
    for (Voice& v : voices) {
        if (!v.active) return &v;
        if (v.finished) {
            // Finished but not yet reaped, so its clip still has to be handed over.
            released.push_back(std::move(v.clip));
            v = Voice{};
            return &v;
        }
        if (v.oneShot && (!oldestOneShot || v.serial < oldestOneShot->serial)) oldestOneShot = &v;
    }
    if (oldestOneShot) {
        released.push_back(std::move(oldestOneShot->clip));
        *oldestOneShot = Voice{};
    }
    return oldestOneShot;
}

AudioSourceHandle AudioSystem::CreateSource() {
    std::lock_guard lock(mutex);
    uint32_t index;
    if (!freeSources.empty()) {
        index = freeSources.back();
        freeSources.pop_back();
    } else {
        index = static_cast<uint32_t>(sources.size());
        sources.emplace_back();
    }
    Source& s = sources[index];
    s.used = true;
    s.paused = false;
    // A reused slot must not inherit the previous owner's settings; its generation is kept, as
    // DestroySource already raised it.
    s.params = SourceParams{};
    return {index, s.generation};
}

void AudioSystem::DestroySource(AudioSourceHandle h) {
    {
        std::lock_guard lock(mutex);
        Source* s = Find(h);
        if (!s) return;
        for (Voice& v : voices) {
            if (v.active && v.source == h.index) {
                released.push_back(std::move(v.clip));
                v = Voice{};
            }
        }
        s->used = false;
        // Makes old handles to this slot stale before it can be reused. The counter skips 0 when
        // it wraps.
        if (++s->generation == 0) s->generation = 1;
        freeSources.push_back(h.index);
    }
    released.clear();
}

void AudioSystem::SetSourceParams(AudioSourceHandle h, const SourceParams& params) {
    std::lock_guard lock(mutex);
    if (Source* s = Find(h)) s->params = params;
}

void AudioSystem::Play(AudioSourceHandle h, AudioClipPtr clip) {
    if (!clip) return;
    std::lock_guard lock(mutex);
    if (!Find(h)) return;
    Voice* v = MainVoice(h.index);
    // Playing again takes over the current voice, so the clip restarts instead of overlapping
    // itself.
    if (!v) v = FreeVoice();
    if (!v) return;
    if (v->clip) released.push_back(std::move(v->clip));
    *v = Voice{};
    v->active = true;
    v->source = h.index;
    v->sourceGeneration = h.generation;
    v->clip = std::move(clip);
    v->serial = nextSerial++;
    // Starting the clip also lifts the source's pause, which PlayOneShot leaves alone.
    Find(h)->paused = false;
}

void AudioSystem::PlayOneShot(AudioSourceHandle h, AudioClipPtr clip, float volumeScale) {
    if (!clip) return;
    std::lock_guard lock(mutex);
    const Source* s = Find(h);
    if (!s) return;
    Voice* v = FreeVoice();
    if (!v) return;
    v->active = true;
    v->oneShot = true;
    v->source = h.index;
    v->sourceGeneration = h.generation;
    v->clip = std::move(clip);
    // Not capped at 1, so a one-shot can be boosted; negative or non-finite scales make it silent.
    v->gain = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    v->pitch = s->params.pitch;
    v->serial = nextSerial++;
}

void AudioSystem::Stop(AudioSourceHandle h) {
    std::lock_guard lock(mutex);
    if (!Find(h)) return;
    for (Voice& v : voices)
        if (v.active && v.source == h.index) v.finished = true;
    Find(h)->paused = false;
}

void AudioSystem::SetSourcePaused(AudioSourceHandle h, bool value) {
    std::lock_guard lock(mutex);
    if (Source* s = Find(h)) s->paused = value;
}

bool AudioSystem::IsPlaying(AudioSourceHandle h) const {
    std::lock_guard lock(mutex);
    const Source* s = Find(h);
    // One-shots do not count, and neither does the listener's pause: only the source's own clip
    // and own pause matter.
    return s && !s->paused && MainVoice(h.index) != nullptr;
}

bool AudioSystem::IsPaused(AudioSourceHandle h) const {
    std::lock_guard lock(mutex);
    const Source* s = Find(h);
    return s && s->paused;
}

double AudioSystem::SourceTime(AudioSourceHandle h) const {
    std::lock_guard lock(mutex);
    if (!Find(h)) return 0;
    const Voice* v = MainVoice(h.index);
    // The position counts clip frames, so dividing by the clip's rate gives seconds into the clip
    // whatever the pitch or mixer rate.
    return v ? v->position / v->clip->SampleRate() : 0.0;
}

void AudioSystem::SetSourceTime(AudioSourceHandle h, double seconds) {
    std::lock_guard lock(mutex);
    if (!Find(h)) return;
    Voice* v = MainVoice(h.index);
    if (!v || !std::isfinite(seconds)) return;
    const double frames = v->clip->Frames();
    // Stays just short of the end, so seeking too far lands in the last frame: 5 s into a 2 s clip
    // at 48000 Hz gives 95999.999999. The inner max keeps the upper bound at 0 for an empty clip,
    // since clamp needs ordered bounds.
    v->position = std::clamp(seconds * v->clip->SampleRate(), 0.0, std::max(0.0, frames - 1e-6));
}

int AudioSystem::ActiveVoiceCount() const {
    std::lock_guard lock(mutex);
    int n = 0;
    for (const Voice& v : voices)
        if (v.active && !v.finished) ++n;
    return n;
}

}  // namespace Engine
