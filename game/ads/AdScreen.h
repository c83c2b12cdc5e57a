#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace Engine {
class GameObject;
namespace Ui {
class Button;
class Image;
class Label;
}  // namespace Ui
}  // namespace Engine

namespace Game {

// The full-screen advert card of the simulated advertising service, drawn by the game's own
// interface: the made-up advertiser, a countdown and a close button. It follows whatever advert
// the service has on screen; closing before the countdown ends skips a rewarded advert.
class AdScreen final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::Ui::Image> background;
    Engine::Ref<Engine::Ui::Image> art;
    Engine::Ref<Engine::Ui::Label> kindText;
    Engine::Ref<Engine::Ui::Label> brandText;
    Engine::Ref<Engine::Ui::Label> countdownText;
    Engine::Ref<Engine::Ui::Image> countdownRing;
    Engine::Ref<Engine::Ui::Button> closeButton;

    bool Shown() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();
};

// The banner frame at the foot of the screen: hidden until adverts are initialised (or at once
// without an ads manager), switched off by the remote "mt_enable_banner_canvas"; the banner itself
// shows inside it once the SDK has one.
class Banner final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::GameObject> creative;
    float defaultHeight = 2340.0f;
    float defaultPixelPerUnit = 80.0f;
    float referencePixelsPerUnit = 100.0f;

    static bool EnableBannerCanvas();
    static bool Android() { return true; }
    static bool iOS() { return false; }

    void ActivateBanner();
    void DisableBanner();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool isInit = false;
    Engine::ScopedConnection initLink;
    Engine::ScopedConnection disabledLink;
};

}  // namespace Game
