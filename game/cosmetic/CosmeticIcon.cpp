#include "game/cosmetic/CosmeticIcon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Rounding.h"

namespace Game::CosmeticIcon {

namespace {

using Engine::Vec3;

// Whether a point in a part's own space lies inside its primitive (the engine's unit shapes).
bool Inside(CosmeticPart::Shape shape, const Vec3& p) {
    switch (shape) {
        case CosmeticPart::Shape::Sphere:
            return glm::dot(p, p) <= 0.25f;
        case CosmeticPart::Shape::Box:
            return std::abs(p.x) <= 0.5f && std::abs(p.y) <= 0.5f && std::abs(p.z) <= 0.5f;
        case CosmeticPart::Shape::Cylinder:
            return std::abs(p.y) <= 0.5f && p.x * p.x + p.z * p.z <= 0.25f;
        case CosmeticPart::Shape::Cone: {
            if (std::abs(p.y) > 0.5f) return false;
            const float r = 0.5f * (0.5f - p.y);
            return p.x * p.x + p.z * p.z <= r * r;
        }
        case CosmeticPart::Shape::Torus: {
            const float ring = std::sqrt(p.x * p.x + p.z * p.z) - 0.5f;
            return ring * ring + p.y * p.y <= 0.08f * 0.08f * 2.0f;  // a touch thicker, to read at icon size
        }
        case CosmeticPart::Shape::Capsule: {
            const float y = std::max(0.0f, std::abs(p.y) - 0.5f);
            return p.x * p.x + y * y + p.z * p.z <= 0.25f;
        }
    }
    return false;
}

struct Placed {
    glm::mat4 toLocal;
    CosmeticPart::Shape shape;
    Engine::Color colour;
    Vec3 centre{0.0f};
    float reach = 0;  // no point of the part is further than this from its centre
};

uint8_t Channel(float v) {
    return static_cast<uint8_t>(Engine::RoundToInt(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Engine::ImagePtr Render(const std::vector<CosmeticPart>& parts, bool withBall, Style style, int size) {
    std::vector<Placed> placed;
    if (withBall) {
        CosmeticPart ball;
        ball.scale = Vec3(2.0f);
        ball.colour = Engine::Color(1.0f, 0.78f, 0.10f, 1);
        // Its reach is its largest scale, as for the parts, so a ball on its own fits the picture.
        placed.push_back({glm::inverse(glm::scale(glm::mat4(1.0f), ball.scale)), ball.shape, ball.colour,
                          Vec3(0.0f), 2.0f});
    }
    for (const CosmeticPart& part : parts) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), part.at);
        m = m * glm::mat4_cast(glm::quat(glm::radians(part.rotate)));
        m = glm::scale(m, glm::max(glm::abs(part.scale), Vec3(1e-4f)));
        const Vec3 s = glm::abs(part.scale);
        placed.push_back({glm::inverse(m), part.shape, part.colour, part.at, std::max({s.x, s.y, s.z})});
    }

    // The view: x to the right and y up over [-Half, Half], just wide enough for the model, looked
    // at from the front (-z), stepping back through the depth.
    float reach = 0.5f;
    for (const Placed& p : placed)
        reach =
            std::max({reach, std::abs(p.centre.x) + p.reach * 0.6f, std::abs(p.centre.y) + p.reach * 0.6f});
    const float Half = std::min(reach * 1.08f, 3.0f);
    constexpr int DepthSteps = 20;
    auto image = std::make_shared<Engine::Image>(size, size);
    std::vector<uint8_t> covered(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    // The parts near one pixel, listed again for each pixel in the same room, each with the part
    // of its transform that only the pixel decides (the first two columns times x and y): along
    // the depth steps only the z column changes. Summed in the order the full product sums, so
    // every point comes out the same to the bit.
    struct Near {
        const Placed* part;
        glm::vec4 fromXY;
    };
    std::vector<Near> near;
    near.reserve(placed.size());
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2.0f * Half - Half;
            const float y = Half - (static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2.0f * Half;
            // Only the parts whose reach covers this pixel are looked at.
            near.clear();
            for (auto it = placed.rbegin(); it != placed.rend(); ++it)
                if (std::abs(x - it->centre.x) <= it->reach && std::abs(y - it->centre.y) <= it->reach)
                    near.push_back({&*it, it->toLocal[0] * x + it->toLocal[1] * y});
            const Placed* hit = nullptr;
            int step = 0;
            for (; step < DepthSteps && !hit && !near.empty(); ++step) {
                const float z =
                    -Half + 2.0f * Half * static_cast<float>(step) / static_cast<float>(DepthSteps - 1);
                // Later parts sit over earlier ones (a shell over the ball) where both are hit.
                for (const Near& n : near) {
                    const Placed* it = n.part;
                    if (std::abs(z - it->centre.z) > it->reach) continue;
                    const glm::vec4 local = n.fromXY + (it->toLocal[2] * z + it->toLocal[3] * 1.0f);
                    if (Inside(it->shape, Vec3(local))) {
                        hit = it;
                        break;
                    }
                }
            }
            if (!hit) continue;
            covered[static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)] = 1;
            uint8_t* out = image->At(px, py);
            const float shade = 1.0f - 0.45f * static_cast<float>(step) / static_cast<float>(DepthSteps);
            Engine::Color c =
                style == Style::Colour ? hit->colour * shade : Engine::Color(0.10f, 0.11f, 0.16f, 1);
            out[0] = Channel(c.x);
            out[1] = Channel(c.y);
            out[2] = Channel(c.z);
            out[3] = 255;
        }
    }
    if (style == Style::Outline) {
        // Keep the covered pixels next to an uncovered one, in white so an image's colour tints them.
        for (int py = 0; py < size; ++py)
            for (int px = 0; px < size; ++px) {
                auto at = [&](int qx, int qy) {
                    if (qx < 0 || qy < 0 || qx >= size || qy >= size) return false;
                    return covered[static_cast<size_t>(qy) * static_cast<size_t>(size) +
                                   static_cast<size_t>(qx)] != 0;
                };
                uint8_t* out = image->At(px, py);
                const bool edge =
                    at(px, py) && (!at(px - 1, py) || !at(px + 1, py) || !at(px, py - 1) || !at(px, py + 1));
                for (int i = 0; i < 3; ++i) out[i] = edge ? 255 : 0;
                out[3] = edge ? 255 : 0;
            }
    }
    image->Touch();
    return image;
}

}  // namespace Game::CosmeticIcon
