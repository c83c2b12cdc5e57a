#pragma once

#include "engine/render/Image.h"
#include "engine/ui/Graphic.h"

namespace Engine::Ui {

// A sprite made in code with the borders a 9-slice keeps unstretched (left, top, right, bottom,
// in sprite pixels).
struct SlicedSprite {
    ImagePtr image;
    Vec4 border{0};
};

// A sprite (or a flat colour when there is none) filling the element's rect.
//   Simple: the whole sprite stretched over the rect (or fitted, with preserveAspect).
//   Sliced: a 9-slice; the borders keep their size, the middle stretches. Borders are in sprite
//           pixels divided by pixelsPerUnitMultiplier, and shrink together when the rect is too
//           small for them.
//   Filled: the part given by fillAmount, growing horizontally (origin 0 left, 1 right),
//           vertically (origin 0 bottom, 1 top) or round the centre (origin 0 bottom, 1 right,
//           2 top, 3 left; clockwise by default).
class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    ImagePtr sprite;
    Vec4 border{0};
    float pixelsPerUnitMultiplier = 1.0f;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    void SetSprite(ImagePtr image, Vec4 sliceBorder = Vec4(0)) {
        sprite = std::move(image);
        border = sliceBorder;
        if (sliceBorder != Vec4(0)) type = Type::Sliced;
    }
    void SetSprite(const SlicedSprite& s) { SetSprite(s.image, s.border); }

    void Populate(const MeshContext& ctx) override;
    Vec2 PreferredSize(const MeshContext&) const override;

protected:
    bool ContentChanged() const override;
    void RememberContent() override;
    bool SizeInputsChanged() const override;
    void RememberSizeInputs() override;

private:
    // What the kept quads were made from.
    struct Drawn {
        const Engine::Image* sprite = nullptr;
        int spriteWidth = 0, spriteHeight = 0;
        Vec4 border{0};
        float pixelsPerUnitMultiplier = 1.0f;
        Type type = Type::Simple;
        FillMethod fillMethod = FillMethod::Horizontal;
        int fillOrigin = 0;
        float fillAmount = 1.0f;
        bool fillClockwise = true;
        bool fillCenter = true;
        bool preserveAspect = false;
        bool operator==(const Drawn&) const = default;
    };
    Drawn Now() const;
    Drawn drawn;
    // What the last preferred size was asked of: the sprite's size and the multiplier.
    struct Measured {
        bool hasSprite = false;
        int width = 0, height = 0;
        float pixelsPerUnitMultiplier = 1.0f;
        bool operator==(const Measured&) const = default;
    };
    Measured MeasuredNow() const;
    Measured measured;
    ImagePtr drawnSprite;  // holds the sprite the kept quads name, so its address stays its own

    void PopulateSliced(const MeshContext& ctx, const Color& c) const;
    void PopulateFilled(const MeshContext& ctx, const Color& c) const;
};

}  // namespace Engine::Ui
