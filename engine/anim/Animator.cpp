/*
 * Plays the states of a controller on a tree of transforms. Step moves the clocks on, fires the
 * clip events passed, writes the pose and then looks for a transition, which starts through
 * CrossFade. Play, CrossFade and the controller setters change the current state and, while the
 * component is active, write the new pose at once. Clips are fetched through ClipOf, so length,
 * looping, events and pose agree on any override. Bindings outlive state changes and cache the
 * transform each track drives.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/RegisteredSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
constexpr int MaxEventCyclesPerStep = 64;  // a huge step through a short looping clip fires boundedly
}

// Starts over from the default state even when handed the controller already in use.
void Animator::SetController(AnimatorControllerPtr newController) {
    overrides.reset();
    controller = std::move(newController);
    EnterDefault();
}

void Animator::SetController(AnimatorOverrideControllerPtr newOverrides) {
    // Read before newOverrides is moved from below. Null overrides give a null base, which never
    // counts as the same machine, so the animator ends up with no controller and no state.
    AnimatorControllerPtr base = newOverrides ? newOverrides->Base() : nullptr;
    const bool sameMachine = base && base == controller;
    overrides = std::move(newOverrides);
    if (sameMachine) {
        // Same states: keep playing, with the swapped clips from now on.
        if (IsActiveAndEnabled() && current.state) ApplyPose();
        return;
    }
    controller = std::move(base);
    EnterDefault();
}

// Parameters go back to the controller's defaults, so values set before a controller change are
// lost. Bindings and callbacks stay.
void Animator::EnterDefault() {
    params.clear();
    current = {};
    previous = {};
    fadeTime = fadeDuration = 0.0f;
    if (!controller) return;
    for (const auto& p : controller->Parameters()) {
        Param& v = params[p.name];
        v.type = p.type;
        v.f = p.defaultFloat;
        // A trigger starts unset whatever its default says.
        v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
    }
    if (const AnimatorState* s = controller->FindState(controller->DefaultState())) {
        current.state = s;
        if (IsActiveAndEnabled()) ApplyPose();
    }
}

// Cuts to a state and ends any fade. An unknown name returns false and leaves what is playing
// untouched. The start is a fraction of the length: 0.25 of a 2 s clip begins at 0.5 s. Negative
// values become 0, and values above 1 are kept, for SampleTime to wrap or clamp.
bool Animator::Play(const std::string& stateName, float normalizedTime) {
    const AnimatorState* s = controller ? controller->FindState(stateName) : nullptr;
    if (!s) return false;
    current = {s, 0.0f};
    AnimationClipPtr clip = ClipOf(current);
    const float length = clip ? clip->Length() : 0.0f;
    current.time = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) * length : 0.0f;
    previous = {};
    fadeTime = fadeDuration = 0.0f;
    if (IsActiveAndEnabled()) ApplyPose();
    return true;
}

bool Animator::CrossFade(const std::string& stateName, float seconds) {
    // Written as a negation so that NaN also falls through to the immediate cut, as does having no
    // state to fade from.
    if (!(seconds > 0.0f) || !std::isfinite(seconds) || !current.state) return Play(stateName);
    const AnimatorState* s = controller ? controller->FindState(stateName) : nullptr;
    if (!s) return false;
    // The state that was current keeps its own clock while it fades out. A fade already under way
    // loses its older half here, since only two states are blended.
    previous = current;
    current = {s, 0.0f};
    fadeTime = 0.0f;
    fadeDuration = seconds;
    if (IsActiveAndEnabled()) ApplyPose();
    return true;
}

void Animator::SetFloat(const std::string& name, float value) {
    Param& p = params[name];
    p.type = AnimatorParameterType::Float;
    p.f = value;
}

void Animator::SetBool(const std::string& name, bool value) {
    Param& p = params[name];
    // A trigger keeps its type, so a transition that uses it still clears it.
    if (p.type == AnimatorParameterType::Float) p.type = AnimatorParameterType::Bool;
    p.b = value;
}

void Animator::SetTrigger(const std::string& name) {
    Param& p = params[name];
    p.type = AnimatorParameterType::Trigger;
    p.b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    auto it = params.find(name);
    if (it != params.end()) it->second.b = false;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? 0.0f : it->second.f;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = params.find(name);
    return it != params.end() && it->second.b;
}

// The override is looked up on every call, which is how clips swapped under the same machine take
// effect without a restart.
AnimationClipPtr Animator::ClipOf(const Playing& p) const {
    if (!p.state) return nullptr;
    return overrides ? overrides->Resolve(p.state->clip) : p.state->clip;
}

AnimationClipPtr Animator::GetCurrentClip() const {
    return ClipOf(current);
}

bool Animator::Loops(const Playing& p) const {
    if (!p.state) return false;
    if (p.state->loop) return true;
    AnimationClipPtr clip = ClipOf(p);
    return clip && clip->Loop();
}

// The clock itself runs on past the end and is brought into range only here: 2.5 s into a 1 s clip
// samples at 0.5 when looping and at 1.0 when not. A missing or empty clip samples at 0.
float Animator::SampleTime(const Playing& p) const {
    AnimationClipPtr clip = ClipOf(p);
    const float length = clip ? clip->Length() : 0.0f;
    if (!(length > 0.0f)) return 0.0f;
    if (Loops(p)) return Repeat(p.time, length);
    return Clamp(p.time, 0.0f, length);
}

Animator::StateInfo Animator::GetCurrentStateInfo() const {
    StateInfo info;
    if (!current.state) return info;
    AnimationClipPtr clip = ClipOf(current);
    info.name = current.state->name;
    info.length = clip ? clip->Length() : 0.0f;
    // Not wrapped, so a looping state reads 2.5 halfway through its third pass; CheckTransitions
    // compares exit times with this. With no length it stays 0.
    info.normalizedTime = info.length > 0.0f ? current.time / info.length : 0.0f;
    info.speed = current.state->speed;
    info.loop = Loops(current);
    return info;
}

// Share of the incoming state in the blend: 0 as a fade starts, 1 when it ends or when none is
// running.
float Animator::TransitionWeight() const {
    if (!previous.state || !(fadeDuration > 0.0f)) return 1.0f;
    return Clamp01(fadeTime / fadeDuration);
}

void Animator::BindFloat(const std::string& property, std::function<void(float)> callback) {
    if (callback) floatCallbacks[property].push_back(std::move(callback));
}

void Animator::BindEvent(const std::string& eventName, std::function<void()> callback) {
    if (callback) eventCallbacks[eventName].push_back(std::move(callback));
}

// Each enabling takes a new ticket and registers again. OnDisable only zeroes the ticket and
// leaves the system's set alone.
void Animator::OnEnable() {
    ticket = RegisteredSet<Animator>::NewTicket();
    World::Current().System<AnimationSystem>().Register(this, ticket);
    if (current.state) ApplyPose();
}

void Animator::OnDisable() {
    ticket = 0;
}

void Animator::Step(float deltaSeconds) {
    if (!current.state || !std::isfinite(deltaSeconds)) return;
    // The animator's speed scales both clocks and the fade, while a state's speed scales its own
    // clock only. With speed 2, state speed 0.5 and a 0.1 s frame, the state gains 0.1 s and the
    // fade 0.2 s.
    const float dt = deltaSeconds * speed;
    const float before = current.time;
    current.time += dt * current.state->speed;
    if (previous.state) {
        previous.time += dt * previous.state->speed;
        fadeTime += dt;
    }
    // Frame times summed in float fall a hair short (60 x 1/60 < 1): within a few parts per
    // million of the duration counts as done, or a one-second fade would take an extra frame.
    const bool fadeDone = previous.state && fadeTime >= fadeDuration * (1.0f - 1e-5f);
    if (fadeDone) fadeTime = fadeDuration;

    const AnimatorState* stateBefore = current.state;
    // Only the incoming state's clip fires events during a fade. The shared pointer held here
    // keeps the clip alive while handlers run, even if one replaces the controller.
    if (AnimationClipPtr clip = ClipOf(current); clip && !clip->Events().empty())
        AdvanceEvents(*clip, before, current.time, Loops(current));
    if (current.state != stateBefore) return;  // an event handler changed the state and applied it

    ApplyPose();
    // The finished fade is cleared only after its pose is written at full weight. That last pose
    // brings channels keyed by the outgoing clip alone to their rest value; clearing first would
    // leave them just short of it.
    if (fadeDone) {
        previous = {};
        fadeTime = fadeDuration = 0.0f;
    }
    // No transition can interrupt a fade, but one may start in the very step that ends it.
    if (!previous.state) CheckTransitions();
}

// Fires the events between the two clock readings, the first included. A paused or backward clock
// fires none.
void Animator::AdvanceEvents(const AnimationClip& clip, float before, float after, bool loop) {
    if (!(after > before)) return;
    const float length = clip.Length();
    // Events are collected first and fired afterwards, so handlers do not run while the clip is
    // being searched.
    std::vector<const ClipEvent*> due;
    if (!loop || !(length > 0.0f)) {
        for (const auto& e : clip.Events()) {
            // An event placed after the end counts as being at the end: 1.2 in a 1 s clip is
            // tested as 1.
            const float t = std::min(e.time, length);
            // An event at (or past) the end still fires once when the end is reached.
            if ((before <= t && t < after) || (t >= length && before < length && after >= length))
                due.push_back(&e);
        }
    } else {
        // The step is cut into one window per pass of the loop. With a 1 s clip, 0.9 to 2.2 gives
        // 0.9 to 1, 0 to 1 and 0 to 0.2, so an event at 0.1 fires twice and one at 0.5 once.
        const int firstCycle = static_cast<int>(std::floor(before / length));
        const int lastCycle =
            std::min(static_cast<int>(std::floor(after / length)), firstCycle + MaxEventCyclesPerStep);
        for (int k = firstCycle; k <= lastCycle; ++k) {
            const float lo = std::max(before - static_cast<float>(k) * length, 0.0f);
            const float hi = std::min(after - static_cast<float>(k) * length, length);
            for (const auto& e : clip.Events())
                if (lo <= e.time && e.time < hi) due.push_back(&e);
        }
    }
    const AnimatorState* state = current.state;
    for (const ClipEvent* e : due) {
        const std::string name = e->name;  // the clip may go away if a handler swaps controllers
        OnClipEvent.Invoke(name);
        auto it = eventCallbacks.find(name);
        if (it != eventCallbacks.end()) {
            // Copied because a handler may bind another callback to the same event, which could
            // move the list during the loop.
            auto callbacks = it->second;
            for (auto& cb : callbacks) cb();
        }
        // The remaining events belong to a state that has been left, so they are dropped.
        if (current.state != state) return;
    }
}

// An unknown parameter reads as false and 0, so IfNot holds for it. A value equal to the threshold
// satisfies neither Greater nor Less.
bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    auto it = params.find(c.parameter);
    const bool b = it != params.end() && it->second.b;
    const float f = it != params.end() ? it->second.f : 0.0f;
    switch (c.mode) {
        case AnimatorCondition::Mode::If:
            return b;
        case AnimatorCondition::Mode::IfNot:
            return !b;
        case AnimatorCondition::Mode::Greater:
            return f > c.threshold;
        case AnimatorCondition::Mode::Less:
            return f < c.threshold;
    }
    return false;
}

// The first transition in the controller's order that passes wins, and at most one starts per
// call. An empty from matches any state.
void Animator::CheckTransitions() {
    if (!controller || !current.state) return;
    const std::string& here = current.state->name;
    for (const auto& t : controller->Transitions()) {
        if (!t.from.empty() && t.from != here) continue;
        if (t.from.empty() && t.to == here && !t.canTransitionToSelf) continue;
        // Without conditions a transition waits for the end of the state, never fires every frame.
        const bool exitTimed = t.hasExitTime || t.conditions.empty();
        // An exit time of 0.75 on a 2 s clip opens the transition at 1.5 s.
        if (exitTimed && GetCurrentStateInfo().normalizedTime < (t.hasExitTime ? t.exitTime : 1.0f)) continue;
        bool ok = true;
        for (const auto& c : t.conditions) ok = ok && ConditionHolds(c);
        if (!ok) continue;
        // Triggers are used up only once everything else has passed, so one set early stays set
        // while the exit time is awaited.
        for (const auto& c : t.conditions) {
            auto it = params.find(c.parameter);
            if (it != params.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
        }
        CrossFade(t.to, t.duration);
        return;
    }
}

// Returns an index because the vector may move its elements as it grows. The separator keeps path
// "a" with property "bc" apart from "ab" with "c".
int Animator::BindingIndex(const std::string& path, const std::string& property) {
    std::string key;
    key.reserve(path.size() + property.size() + 1);
    key.append(path).push_back('\x1f');
    key.append(property);
    auto it = bindingIndex.find(key);
    if (it != bindingIndex.end()) return it->second;
    Binding b;
    b.path = path;
    b.property = property;
    bindings.push_back(std::move(b));
    const int index = static_cast<int>(bindings.size()) - 1;
    bindingIndex.emplace(std::move(key), index);
    return index;
}

float Animator::ReadChannel(Transform& t, Channel c) const {
    switch (c) {
        case Channel::PosX:
            return t.LocalPosition().x;
        case Channel::PosY:
            return t.LocalPosition().y;
        case Channel::PosZ:
            return t.LocalPosition().z;
        case Channel::EulerX:
            return t.LocalEulerAngles().x;
        case Channel::EulerY:
            return t.LocalEulerAngles().y;
        case Channel::EulerZ:
            return t.LocalEulerAngles().z;
        case Channel::ScaleX:
            return t.LocalScale().x;
        case Channel::ScaleY:
            return t.LocalScale().y;
        case Channel::ScaleZ:
            return t.LocalScale().z;
        case Channel::None:
            break;
    }
    return 0.0f;
}

// Runs once per binding, and the flag is set even when the path finds nothing, so the search is
// not repeated every frame. The rest value is read before ApplyPose writes any transform in that
// pass.
void Animator::Resolve(Binding& b) {
    b.resolved = true;
    static const std::pair<std::string_view, Channel> names[] = {
        {AnimationClip::LocalPositionX, Channel::PosX}, {AnimationClip::LocalPositionY, Channel::PosY},
        {AnimationClip::LocalPositionZ, Channel::PosZ}, {AnimationClip::LocalEulerX, Channel::EulerX},
        {AnimationClip::LocalEulerY, Channel::EulerY},  {AnimationClip::LocalEulerZ, Channel::EulerZ},
        {AnimationClip::LocalScaleX, Channel::ScaleX},  {AnimationClip::LocalScaleY, Channel::ScaleY},
        {AnimationClip::LocalScaleZ, Channel::ScaleZ},
    };
    b.channel = Channel::None;
    for (const auto& [name, channel] : names)
        if (b.property == name) b.channel = channel;
    if (b.channel == Channel::None) return;  // a named float
    Transform* t = b.path.empty() ? &GetTransform() : GetTransform().Find(b.path);
    b.target = t;
    if (t) b.restValue = ReadChannel(*t, b.channel);
}

void Animator::ApplyPose() {
    // Bindings survive state changes, so a flag left over from an earlier clip would write its old
    // value again.
    for (auto& b : bindings) b.inFrom = b.inTo = false;
    auto gather = [this](const Playing& p, bool into) {
        AnimationClipPtr clip = ClipOf(p);
        if (!clip) return;
        const float t = SampleTime(p);
        for (const auto& track : clip->Tracks()) {
            // Use this reference only within the pass, since the next lookup may grow the vector.
            Binding& b = bindings[static_cast<size_t>(BindingIndex(track.path, track.property))];
            const float v = track.curve.Evaluate(t);
            if (into)
                b.toValue = v, b.inTo = true;
            else
                b.fromValue = v, b.inFrom = true;
        }
    };
    gather(current, true);
    const bool fading = previous.state != nullptr;
    if (fading) gather(previous, false);
    const float w = TransitionWeight();

    // Transform channels are gathered per target so each transform is written once, and Euler angles
    // are never read back half-written.
    struct Pose {
        Transform* t;
        Vec3 pos, euler, scale;
        bool anyPos = false, anyEuler = false, anyScale = false;
    };
    std::vector<Pose> poses;
    for (auto& b : bindings) {
        // Channels that neither clip keys are skipped and keep whatever value they last had.
        if (!b.inFrom && !b.inTo) continue;
        if (!b.resolved) Resolve(b);
        // During a fade, a transform channel keyed by only one clip blends with its rest value:
        // from rest 0 towards 10 at weight 0.25 gives 2.5.
        const float to = b.inTo ? b.toValue : b.restValue;
        const float from = b.inFrom ? b.fromValue : b.restValue;
        const float v = fading ? LerpUnclamped(from, to, w) : to;
        if (b.channel == Channel::None) {
            // Named floats are handed out at once, before the transform writes at the end.
            auto it = floatCallbacks.find(b.property);
            if (it != floatCallbacks.end())
                for (auto& cb : it->second) cb(v);
            continue;
        }
        Transform* t = b.target.Get();
        if (!t) continue;
        Pose* pose = nullptr;
        for (auto& p : poses)
            if (p.t == t) pose = &p;
        if (!pose) {
            // Starts from the transform's present values, so a clip that keys only x leaves y and
            // z as they are.
            poses.push_back({t, t->LocalPosition(), Vec3(0.0f), t->LocalScale()});
            pose = &poses.back();
            pose->euler = t->LocalEulerAngles();
        }
        switch (b.channel) {
            case Channel::PosX:
                pose->pos.x = v, pose->anyPos = true;
                break;
            case Channel::PosY:
                pose->pos.y = v, pose->anyPos = true;
                break;
            case Channel::PosZ:
                pose->pos.z = v, pose->anyPos = true;
                break;
            case Channel::EulerX:
                pose->euler.x = v, pose->anyEuler = true;
                break;
            case Channel::EulerY:
                pose->euler.y = v, pose->anyEuler = true;
                break;
            case Channel::EulerZ:
                pose->euler.z = v, pose->anyEuler = true;
                break;
            case Channel::ScaleX:
                pose->scale.x = v, pose->anyScale = true;
                break;
            case Channel::ScaleY:
                pose->scale.y = v, pose->anyScale = true;
                break;
            case Channel::ScaleZ:
                pose->scale.z = v, pose->anyScale = true;
                break;
            case Channel::None:
                break;
        }
    }
    // Only the groups that a track touched are written, so a clip that just moves an object leaves
    // its rotation and scale alone.
    for (const auto& p : poses) {
        if (p.anyPos) p.t->SetLocalPosition(p.pos);
        if (p.anyEuler) p.t->SetLocalEulerAngles(p.euler);
        if (p.anyScale) p.t->SetLocalScale(p.scale);
    }
}

}  // namespace Engine
