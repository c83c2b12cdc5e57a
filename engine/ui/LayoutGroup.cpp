/*
 * Lays out a group's children as a row, a column or a grid. PreferredSize and Arrange use the same
 * helpers, ChildSize for rows and columns and GridShape for grids. PreferredSize only adds up
 * numbers, while Arrange picks positions inside the padded rect and writes them into the children
 * through PlaceChild. The group itself is not modified by either, so the result depends on the
 * settings, the arguments and, for uncontrolled sizes, the children's own sizeDelta. SettingWords
 * lists those settings as integers, with each subclass appending to the base group's words.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Engine::Ui {

// Relies on the order of TextAnchor, three columns per row. MiddleRight is 5, so 5 % 3 = 2 gives x
// = 1 and 5 / 3 = 1 gives y = 0.5; reordering the enum would break this.
Vec2 LayoutGroup::AlignmentFraction() const {
    const int i = static_cast<int>(childAlignment);
    return Vec2(static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f);
}


// Returns how many words were written, which is where a subclass goes on writing. A setting newly
// read by PreferredSize or Arrange needs a word too, or changing it looks like no change, and the
// total must stay within MaxSettingWords.
int LayoutGroup::SettingWords(uint32_t out[MaxSettingWords]) const {
    out[0] = FloatBits(padding.left);
    out[1] = FloatBits(padding.right);
    out[2] = FloatBits(padding.top);
    out[3] = FloatBits(padding.bottom);
    out[4] = static_cast<uint32_t>(childAlignment);
    return 5;
}

int HorizontalOrVerticalLayoutGroup::SettingWords(uint32_t out[MaxSettingWords]) const {
    int n = LayoutGroup::SettingWords(out);
    out[n++] = FloatBits(spacing);
    // One bit per switch, so controlChildWidth with reverseArrangement gives 1 + 16 = 17.
    out[n++] = static_cast<uint32_t>(controlChildWidth) | static_cast<uint32_t>(controlChildHeight) << 1 |
               static_cast<uint32_t>(childForceExpandWidth) << 2 | static_cast<uint32_t>(childForceExpandHeight) << 3 |
               static_cast<uint32_t>(reverseArrangement) << 4;
    out[n++] = static_cast<uint32_t>(axis);
    return n;
}

int GridLayoutGroup::SettingWords(uint32_t out[MaxSettingWords]) const {
    int n = LayoutGroup::SettingWords(out);
    out[n++] = FloatBits(cellSize.x);
    out[n++] = FloatBits(cellSize.y);
    out[n++] = FloatBits(spacing.x);
    out[n++] = FloatBits(spacing.y);
    out[n++] = static_cast<uint32_t>(startAxis);
    out[n++] = static_cast<uint32_t>(constraint);
    out[n++] = static_cast<uint32_t>(constraintCount);
    return n;
}

// Takes the wanted top-left corner and converts it to a pivot position. Both anchors go to one
// point so that sizeDelta is the whole size, and it must be set before the last line reads it. A
// 100 wide child at x = 10 with pivot 0.5 gets anchoredPosition.x = 60.
void LayoutGroup::PlaceChild(RectTransform& rt, Vec2 position, Vec2 size, bool controlWidth,
                             bool controlHeight) {
    rt.anchorMin = rt.anchorMax = Vec2(0);
    if (controlWidth) rt.sizeDelta.x = size.x;
    if (controlHeight) rt.sizeDelta.y = size.y;
    rt.anchoredPosition = position + rt.sizeDelta * rt.pivot;
}

Vec2 HorizontalOrVerticalLayoutGroup::ChildSize(const LayoutChild& c) const {
    // A size the group does not control stays what the child has (its sizeDelta, since the group
    // anchors it to a point).
    const Vec2 own = c.rect->sizeDelta;
    return Vec2(controlChildWidth ? c.preferred.x : own.x, controlChildHeight ? c.preferred.y : own.y);
}

// Sums the sizes along the axis and takes the largest across it. An empty group still asks for its
// padding.
Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(const std::vector<LayoutChild>& children) const {
    const int cross = 1 - axis;
    Vec2 total(0);
    for (const auto& c : children) {
        const Vec2 s = ChildSize(c);
        total[axis] += s[axis];
        total[cross] = std::max(total[cross], s[cross]);
    }
    // The size is unsigned, so without the check an empty list would wrap to a huge count of gaps.
    if (!children.empty()) total[axis] += spacing * static_cast<float>(children.size() - 1);
    total += Vec2(padding.left + padding.right, padding.top + padding.bottom);
    return total;
}

void HorizontalOrVerticalLayoutGroup::Arrange(Vec2 rectMin, Vec2 rectSize,
                                              const std::vector<LayoutChild>& children) const {
    if (children.empty()) return;
    const int cross = 1 - axis;
    const Vec2 padMin(padding.left, padding.top);
    // Padding larger than the rect leaves an inner size of zero, not a negative one.
    const Vec2 inner =
        glm::max(rectSize - Vec2(padding.left + padding.right, padding.top + padding.bottom), Vec2(0));
    const bool control[2] = {controlChildWidth, controlChildHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    std::vector<Vec2> sizes;
    sizes.reserve(children.size());
    float used = spacing * static_cast<float>(children.size() - 1);
    float weights = 0;
    for (const auto& c : children) {
        sizes.push_back(ChildSize(c));
        used += sizes.back()[axis];
        // Forced expansion gives a child a weight of at least 1; otherwise an unset (negative)
        // flexible size counts as 0.
        weights += expand[axis] ? std::max(c.flexible[axis], 1.0f) : std::max(c.flexible[axis], 0.0f);
    }
    // Spare room goes to flexible children when the group sizes them.
    const float spare = inner[axis] - used;
    // With 300 inside, children of 50 and 100 and a spacing of 10, 140 is spare. Weights of 1 and
    // 3 add 35 and 105, so 85 + 10 + 205 fills the 300. The weight must be computed as in the sum
    // above, or the shares would not add up to the spare room.
    if (control[axis] && spare > 0 && weights > 0) {
        for (size_t i = 0; i < children.size(); ++i) {
            const float w = expand[axis] ? std::max(children[i].flexible[axis], 1.0f)
                                         : std::max(children[i].flexible[axis], 0.0f);
            sizes[i][axis] += spare * w / weights;
        }
        used = inner[axis];
    }
    const Vec2 align = AlignmentFraction();
    // Children that overflow start at the padding edge whatever the alignment, and run out at the
    // far end.
    float pos = padMin[axis] + std::max(inner[axis] - used, 0.0f) * align[axis];
    for (size_t n = 0; n < children.size(); ++n) {
        const size_t i = reverseArrangement ? children.size() - 1 - n : n;
        Vec2 size = sizes[i];
        // Across the axis a controlled child is stretched to the inner size or capped at it. An
        // uncontrolled one may be larger, and then the offset below turns negative: 140 in 100,
        // centred, starts 20 before the padding edge.
        if (control[cross]) size[cross] = expand[cross] ? inner[cross] : std::min(size[cross], inner[cross]);
        Vec2 p;
        p[axis] = pos;
        p[cross] = padMin[cross] + (inner[cross] - size[cross]) * align[cross];
        PlaceChild(*children[i].rect, rectMin + p, size, control[0], control[1]);
        pos += size[axis] + spacing;
    }
}

// Divisions round up, so 7 children in 3 columns take (7 + 2) / 3 = 3 rows. A fixed count is not
// reduced to the number of children: 2 children with 3 fixed columns still give a shape 3 wide.
glm::ivec2 GridLayoutGroup::GridShape(int count, Vec2 inner) const {
    if (count <= 0) return {0, 0};
    const int n = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = n;
        rows = (count + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = n;
        cols = (count + rows - 1) / rows;
    } else if (startAxis == Axis::Horizontal) {
        // n cells have only n - 1 gaps, so one spacing is added to the width before dividing: 320
        // wide with cells of 100 and a spacing of 10 gives 330 / 110 = 3. The small 0.001 keeps an
        // exact fit from rounding down to one column less, and the lower bound on the divisor
        // prevents dividing by zero.
        cols = std::max(1, static_cast<int>(std::floor((inner.x + spacing.x + 0.001f) /
                                                       std::max(cellSize.x + spacing.x, 0.001f))));
        cols = std::min(cols, count);
        rows = (count + cols - 1) / cols;
    } else {
        rows = std::max(1, static_cast<int>(std::floor((inner.y + spacing.y + 0.001f) /
                                                       std::max(cellSize.y + spacing.y, 0.001f))));
        rows = std::min(rows, count);
        cols = (count + rows - 1) / rows;
    }
    return {cols, rows};
}

Vec2 GridLayoutGroup::PreferredSize(const std::vector<LayoutChild>& children) const {
    const int count = static_cast<int>(children.size());
    // Without a fixed count the grid prefers one row (or column) as wide as all its cells.
    glm::ivec2 shape = constraint == Constraint::Flexible
                           ? (startAxis == Axis::Horizontal ? glm::ivec2(count, count > 0 ? 1 : 0)
                                                            : glm::ivec2(count > 0 ? 1 : 0, count))
                           : GridShape(count, Vec2(0));
    const Vec2 cells(static_cast<float>(shape.x), static_cast<float>(shape.y));
    // The clamp keeps an empty grid from subtracting a gap.
    return cells * cellSize + glm::max(cells - Vec2(1), Vec2(0)) * spacing +
           Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void GridLayoutGroup::Arrange(Vec2 rectMin, Vec2 rectSize, const std::vector<LayoutChild>& children) const {
    const int count = static_cast<int>(children.size());
    // Also keeps the shape's sides above zero for the divisions in the loop.
    if (count == 0) return;
    const Vec2 inner =
        glm::max(rectSize - Vec2(padding.left + padding.right, padding.top + padding.bottom), Vec2(0));
    const glm::ivec2 shape = GridShape(count, inner);
    const Vec2 cells(static_cast<float>(shape.x), static_cast<float>(shape.y));
    const Vec2 used = cells * cellSize + glm::max(cells - Vec2(1), Vec2(0)) * spacing;
    // Alignment moves the block as a whole, so a part-filled last row still begins at the block's
    // left edge.
    const Vec2 start =
        Vec2(padding.left, padding.top) + glm::max(inner - used, Vec2(0)) * AlignmentFraction();
    for (int i = 0; i < count; ++i) {
        int col = 0, row = 0;
        // With 3 columns child 5 lands in column 2, row 1; filling downwards with 3 rows it lands
        // in column 1, row 2.
        if (startAxis == Axis::Horizontal) {
            col = i % shape.x;
            row = i / shape.x;
        } else {
            row = i % shape.y;
            col = i / shape.y;
        }
        const Vec2 p = start + Vec2(static_cast<float>(col), static_cast<float>(row)) * (cellSize + spacing);
        PlaceChild(*children[static_cast<size_t>(i)].rect, rectMin + p, cellSize, true, true);
    }
}

}  // namespace Engine::Ui
