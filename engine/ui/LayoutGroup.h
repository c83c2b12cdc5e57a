#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Engine::Ui {

class RectTransform;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// One child as a layout group sees it: its rect and the sizes it asks for.
struct LayoutChild {
    RectTransform* rect = nullptr;
    Vec2 preferred{0};
    Vec2 flexible{0};
};

// Places its active children (those with a RectTransform and no LayoutElement.ignoreLayout) inside
// its rect minus the padding. It owns their anchors (top-left), position and, where it controls
// child sizes, their size; the children's own anchors and positions are overwritten each pass.
// A controlled size is the child's preferred size: from a LayoutElement, a label's text, an
// image's sprite or a nested group, else 0 (then only expansion gives it room). An uncontrolled
// size is the child's own sizeDelta.
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Size that fits all children at their preferred sizes, padding included.
    virtual Vec2 PreferredSize(const std::vector<LayoutChild>& children) const = 0;
    virtual void Arrange(Vec2 rectMin, Vec2 rectSize, const std::vector<LayoutChild>& children) const = 0;

    // Every setting the two above read, as bits, for telling a changed group from a steady one.
    static constexpr int MaxSettingWords = 16;
    virtual int SettingWords(uint32_t out[MaxSettingWords]) const;

protected:
    Vec2 AlignmentFraction() const;
    static void PlaceChild(RectTransform& rt, Vec2 position, Vec2 size, bool controlWidth,
                           bool controlHeight);
};

// A row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    Vec2 PreferredSize(const std::vector<LayoutChild>& children) const override;
    void Arrange(Vec2 rectMin, Vec2 rectSize, const std::vector<LayoutChild>& children) const override;
    int SettingWords(uint32_t out[MaxSettingWords]) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis(axis) {}

private:
    Vec2 ChildSize(const LayoutChild& c) const;
    int axis;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

// Equal cells filled row by row (or column by column), every child sized to cellSize.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Axis { Horizontal, Vertical };

    Vec2 cellSize{100.0f};
    Vec2 spacing{0.0f};
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    Vec2 PreferredSize(const std::vector<LayoutChild>& children) const override;
    void Arrange(Vec2 rectMin, Vec2 rectSize, const std::vector<LayoutChild>& children) const override;
    int SettingWords(uint32_t out[MaxSettingWords]) const override;
    // Columns and rows for n children in a rect of the given inner width and height.
    glm::ivec2 GridShape(int count, Vec2 innerSize) const;
};

}  // namespace Engine::Ui
