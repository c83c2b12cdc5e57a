/*
 * Contract for one state: hooks for entering, leaving and ticking it.
 */
#pragma once

namespace VantorCore {

class IState {
public:
    virtual ~IState() = default;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
    virtual void Tick() = 0;
};

}  // namespace VantorCore
