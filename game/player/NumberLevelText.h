#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Game {

// The text printed on a ball. The ball writes here; the prefab that builds the ball connects
// OnTextChanged to whatever draws it (a world label), so the game's rules never depend on drawing.
class NumberLevelText : public Engine::Component {
public:
    const std::string& Text() const { return text; }
    void SetText(std::string value) {
        if (value == text) return;
        text = std::move(value);
        OnTextChanged.Invoke(text);
    }

    Engine::Event<const std::string&> OnTextChanged;

private:
    std::string text;
};

}  // namespace Game
