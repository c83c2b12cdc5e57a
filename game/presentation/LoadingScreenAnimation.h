#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"


namespace VantorCore {

// The dots that keep the loading screen alive: the label steps through its texts every 0.3 s.
class LoadingScreenAnimation : public Engine::Component {
public:
    static constexpr float StepSeconds = 0.3f;

    Engine::Ref<Engine::Ui::Label> loadingText;
    // When authored, replaces the default texts.
    std::vector<std::string> stringPatternList;

    const std::vector<std::string>& Texts() const { return texts; }
    int32_t TextIndex() const { return textIndex; }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<std::string> texts{"Loading", "Loading.", "Loading..", "Loading..."};
    float timer = 0.0f;
    int32_t textIndex = 1;
};

}  // namespace VantorCore
