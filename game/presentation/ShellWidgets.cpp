/*
 * Builds the parts of a screen as engine UI objects with size, picture, text and press handling
 * already set. The larger pieces are put together from the smaller ones: an element is placed
 * under a parent, then given an image or label, and buttons add a component that is told which
 * image it acts on. A shadow or lip is created before the part it belongs to, so it draws
 * underneath, and the caller gets the main part back.
 */
#include "game/presentation/ShellWidgets.h"

#include "engine/core/World.h"
#include "engine/text/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "engine/ui/UiSystem.h"

namespace Game::ShellWidgets {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec4;
namespace Ui = Engine::Ui;

const Engine::FontFamily* BoldFamily() {
    // Labels whose text the game sets at run time (level, money) carry no markup, so boldness
    // comes from the face itself: a family whose regular face is the bold one.
    static Engine::FontFamily family;
    if (!family.Valid()) {
        const Engine::FontFamily& fonts = Engine::World::Current().System<Ui::UiSystem>().Fonts();
        // Returning before anything is stored leaves the family empty, so a call made after the
        // fonts have loaded tries again.
        if (!fonts.bold) return nullptr;
        family.regular = fonts.bold;
        family.bold = fonts.bold;
    }
    return &family;
}

GameObject* Element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject* go = Ui::CreateUiObject(name, parent);
    Ui::RectOf(go)->Place(anchor, size, position);
    return go;
}

GameObject* Stretched(const std::string& name, GameObject* parent, Vec4 insets) {
    GameObject* go = Ui::CreateUiObject(name, parent);
    Ui::RectOf(go)->Stretch(insets);
    return go;
}

Ui::Image* Fill(GameObject& go, Color color) {
    auto* image = go.AddComponent<Ui::Image>();
    image->color = color;
    return image;
}

Ui::Image* Rounded(GameObject& go, float radius, Color color) {
    auto* image = go.AddComponent<Ui::Image>();
    image->SetSprite(Ui::SpriteFactory::RoundedRect(radius));
    image->color = color;
    return image;
}

Ui::Image* Sprite(GameObject& go, const Engine::ImagePtr& sprite, Color color) {
    auto* image = go.AddComponent<Ui::Image>();
    image->sprite = sprite;
    image->preserveAspect = true;
    image->color = color;
    return image;
}

Ui::Image* Icon(GameObject& go, Ui::IconKind kind, int pixels, Color color) {
    Ui::Image* image = Sprite(go, Ui::SpriteFactory::Icon(kind, pixels), color);
    // An icon lies on top of something else, so it lets presses through to what is beneath, such
    // as the disc of a round button.
    image->raycastTarget = false;
    return image;
}

Ui::Label* Text(GameObject& go, const std::string& text, float size, Color color, bool bold, Engine::TextAlignH align) {
    auto* label = go.AddComponent<Ui::Label>();
    // Fixed captions say bold in markup; the face is set too, for labels the game rewrites.
    label->text = bold ? "<b>" + text + "</b>" : text;
    if (bold) label->font = BoldFamily();
    label->fontSize = size;
    label->maxSize = size;
    // Fitting stops at half the asked size: a caption of 40 shrinks to 20 at the least.
    label->minSize = size * 0.5f;
    label->bestFit = true;  // long translations and big numbers shrink instead of spilling
    label->color = color;
    label->alignH = align;
    label->wrap = false;
    return label;
}

Ui::Label* DynamicText(GameObject& go, const std::string& text, float size, Color color, Engine::TextAlignH align) {
    Ui::Label* label = Text(go, text, size, color, true, align);
    // Text has just put bold tags around the words; the plain text replaces them, and boldness is
    // left to the face.
    label->text = text;
    return label;
}

GameObject* Card(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 position, float radius,
                 Color color) {
    // The shadow is 36 larger both ways, which with a centred pivot leaves 18 a side for the blur.
    // A 400 by 200 card gets a 436 by 236 shadow.
    GameObject* shadow = Element(name + "Shadow", parent, anchor, size + Vec2(36.0f), position + Vec2(0.0f, 14.0f));
    auto* soft = shadow->AddComponent<Ui::Image>();
    soft->SetSprite(Ui::SpriteFactory::SoftShadow(radius + 18.0f, 18.0f, Color(0.02f, 0.04f, 0.12f, 0.35f)));
    soft->raycastTarget = false;
    GameObject* card = Element(name, parent, anchor, size, position);
    Rounded(*card, radius, color);
    return card;
}

Ui::Button* PillButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 position,
                       Color face, Color lip, const std::string& caption, float captionSize) {
    const float radius = size.y * 0.5f;
    // The lip is a darker copy just below the face, so the button reads as something to press.
    GameObject* lipObject = Element(name + "Lip", parent, anchor, size, position + Vec2(0.0f, 10.0f));
    // The lip sticks out 10 below the face and ignores presses, so the face alone is the clickable
    // area.
    Rounded(*lipObject, radius, lip)->raycastTarget = false;
    GameObject* go = Element(name, parent, anchor, size, position);
    Ui::Image* faceImage = Rounded(*go, radius, face);
    auto* button = go->AddComponent<Ui::Button>();
    button->targetGraphic = faceImage;
    // The bottom inset of 6 raises the middle of the caption by 3, and 24 on either side keeps it
    // off the round ends.
    GameObject* captionObject = Stretched("Caption", go, Vec4(24.0f, 0.0f, 24.0f, 6.0f));
    Text(*captionObject, caption, captionSize, Engine::Colors::White);
    return button;
}

Ui::Button* RoundIconButton(const std::string& name, GameObject* parent, Vec2 anchor, float diameter, Vec2 position,
                            Ui::IconKind icon, Color disc, Color iconColor) {
    GameObject* go = Element(name, parent, anchor, Vec2(diameter), position);
    Ui::Image* discImage = Sprite(*go, Ui::SpriteFactory::Circle(static_cast<int>(diameter)), disc);
    auto* button = go->AddComponent<Ui::Button>();
    button->targetGraphic = discImage;
    // For a diameter of 110 the element is 63.8 wide and the icon is drawn at 63 pixels, as the
    // cast drops the fraction.
    GameObject* glyph = Element("Icon", go, Vec2(0.5f), Vec2(diameter * 0.58f));
    Icon(*glyph, icon, static_cast<int>(diameter * 0.58f), iconColor);
    return button;
}

}  // namespace Game::ShellWidgets
