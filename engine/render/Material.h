#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Image.h"

namespace Engine {

enum class ShaderKind { Lit, Unlit, Transparent, Skybox };

// Render queues in draw order; anything above AlphaTest+ is drawn back to front with blending.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// How a surface looks. Materials are shared by pointer: renderers holding the same material batch
// together, and editing it changes every one of them. Named properties keep the authoring names
// ("_Color", "_BaseColor", "_EmissionColor", "_MainTex" ...); the common ones map onto the typed
// fields below, so SetColor("_BaseColor", c) and SetColor(c) are the same call.
//
// Skybox materials read "_TopColor", "_HorizonColor", "_BottomColor" and "_Exponent".
class Material {
public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, Color color = Colors::White);
    Material(const Material& other);  // a copy is a new material (new id)
    Material& operator=(const Material&) = delete;

    static std::shared_ptr<Material> Create(ShaderKind kind = ShaderKind::Lit, Color color = Colors::White);
    static std::shared_ptr<Material> CreateSkybox(Color top, Color horizon, Color bottom,
                                                  float exponent = 1.0f);
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    uint64_t Id() const { return id; }
    std::string name;

    ShaderKind Kind() const { return kind; }
    void SetKind(ShaderKind k);

    // Main colour ("_Color" / "_BaseColor").
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    // Emission ("_EmissionColor"): added after lighting, so a lit surface can glow.
    Color Emission() const { return emission; }
    void SetEmission(const Color& c) { emission = c; }
    // Main texture ("_MainTex"), multiplied with the colour.
    const ImagePtr& Texture() const { return texture; }
    void SetTexture(ImagePtr image) { texture = std::move(image); }

    int GetRenderQueue() const { return renderQueue; }
    void SetRenderQueue(int queue) { renderQueue = queue; }
    bool IsTransparent() const { return renderQueue > RenderQueue::AlphaTest + 50; }

    // Named properties.
    void SetColor(const std::string& property, const Color& c);
    Color GetColor(const std::string& property) const;  // white when missing
    void SetVector(const std::string& property, const Vec4& v) { SetColor(property, v); }
    Vec4 GetVector(const std::string& property) const;  // zero when missing
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;  // 0 when missing
    void SetTexture(const std::string& property, ImagePtr image);
    ImagePtr GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    // Keywords switch optional features by name ("_EMISSION" turns the emission on or off).
    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;

    // Skybox colours, as the named properties above.
    Color SkyTop() const { return GetColor("_TopColor"); }
    Color SkyHorizon() const { return GetColor("_HorizonColor"); }
    Color SkyBottom() const { return GetColor("_BottomColor"); }
    float SkyExponent() const;

private:
    static bool IsMainColor(const std::string& p) { return p == "_Color" || p == "_BaseColor"; }
    uint64_t id;
    ShaderKind kind;
    Color color;
    Color emission{0, 0, 0, 1};
    ImagePtr texture;
    int renderQueue;
    bool emissionOn = true;
    std::map<std::string, Vec4> vectors;
    std::map<std::string, float> floats;
    std::map<std::string, ImagePtr> textures;
    std::map<std::string, bool> keywords;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace Engine
