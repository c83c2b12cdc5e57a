#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteFactory.h"

// Small builders the screen prefabs are made of, so every screen shares one look: rounded cards
// with a soft shadow, pill buttons with a darker lip, bold white text.
namespace Game::ShellWidgets {

// Where the screens anchor their parts (0..1 in the parent, y down).
inline constexpr Engine::Vec2 Top{0.5f, 0.0f};
inline constexpr Engine::Vec2 Bottom{0.5f, 1.0f};
inline constexpr Engine::Vec2 Center{0.5f, 0.5f};
inline constexpr Engine::Color White = Engine::Colors::White;

// `c` with opacity `a`.
inline Engine::Color WithAlpha(Engine::Color c, float a) {
    c.w = a;
    return c;
}

// The bold face as a family of its own, for labels without markup; null when no fonts loaded.
const Engine::FontFamily* BoldFamily();

// A point-anchored element: `anchor` in the parent (0..1, y down), the pivot at the same place.
Engine::GameObject* Element(const std::string& name, Engine::GameObject* parent, Engine::Vec2 anchor,
                            Engine::Vec2 size, Engine::Vec2 position = Engine::Vec2(0.0f));
// An element filling its parent, inset by (left, top, right, bottom).
Engine::GameObject* Stretched(const std::string& name, Engine::GameObject* parent,
                              Engine::Vec4 insets = Engine::Vec4(0.0f));

Engine::Ui::Image* Fill(Engine::GameObject& go, Engine::Color color);
Engine::Ui::Image* Rounded(Engine::GameObject& go, float radius, Engine::Color color);
Engine::Ui::Image* Sprite(Engine::GameObject& go, const Engine::ImagePtr& sprite, Engine::Color color);
Engine::Ui::Image* Icon(Engine::GameObject& go, Engine::Ui::IconKind kind, int pixels, Engine::Color color);

Engine::Ui::Label* Text(Engine::GameObject& go, const std::string& text, float size, Engine::Color color,
                        bool bold = true, Engine::TextAlignH align = Engine::TextAlignH::Center);

// A bold label whose text the game replaces at run time (no markup in it).
Engine::Ui::Label* DynamicText(Engine::GameObject& go, const std::string& text, float size, Engine::Color color,
                               Engine::TextAlignH align = Engine::TextAlignH::Center);

// A card with a drop shadow under it; returns the card (the shadow is its earlier sibling).
Engine::GameObject* Card(const std::string& name, Engine::GameObject* parent, Engine::Vec2 anchor,
                         Engine::Vec2 size, Engine::Vec2 position, float radius, Engine::Color color);

// A pill button with a darker lip and a bold caption; returns the button.
Engine::Ui::Button* PillButton(const std::string& name, Engine::GameObject* parent, Engine::Vec2 anchor,
                               Engine::Vec2 size, Engine::Vec2 position, Engine::Color face, Engine::Color lip,
                               const std::string& caption, float captionSize);
// A round icon button on a translucent disc.
Engine::Ui::Button* RoundIconButton(const std::string& name, Engine::GameObject* parent, Engine::Vec2 anchor,
                                    float diameter, Engine::Vec2 position, Engine::Ui::IconKind icon,
                                    Engine::Color disc, Engine::Color iconColor);

}  // namespace Game::ShellWidgets
