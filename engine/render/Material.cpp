/*
 * Keeps a surface's look in a few typed fields plus maps keyed by property name, and routes each
 * named access to one or the other. Names for the main colour, the emission and the main texture
 * reach the fields; other names go to the maps, where a missing entry reads as a default. Every
 * construction, copies included, takes a fresh id from one atomic counter, so ids differ even when
 * contents match.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<uint64_t> nextMaterialId{1};

int DefaultQueue(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Skybox:
            return RenderQueue::Background;
        case ShaderKind::Transparent:
            return RenderQueue::Transparent;
        default:
            return RenderQueue::Geometry;
    }
}
}  // namespace

Material::Material(ShaderKind k, Color c)
    : id(nextMaterialId++), kind(k), color(c), renderQueue(DefaultQueue(k)) {}

// Members are listed by hand because the id must not be copied; a field added to the class has to
// be added here too, or clones lose its value.
Material::Material(const Material& o)
    : name(o.name),
      id(nextMaterialId++),
      kind(o.kind),
      color(o.color),
      emission(o.emission),
      texture(o.texture),
      renderQueue(o.renderQueue),
      emissionOn(o.emissionOn),
      vectors(o.vectors),
      floats(o.floats),
      textures(o.textures),
      keywords(o.keywords) {}

std::shared_ptr<Material> Material::Create(ShaderKind kind, Color color) {
    return std::make_shared<Material>(kind, color);
}

std::shared_ptr<Material> Material::CreateSkybox(Color top, Color horizon, Color bottom, float exponent) {
    auto m = std::make_shared<Material>(ShaderKind::Skybox, horizon);
    m->SetColor("_TopColor", top);
    m->SetColor("_HorizonColor", horizon);
    m->SetColor("_BottomColor", bottom);
    m->SetFloat("_Exponent", exponent);
    return m;
}

void Material::SetKind(ShaderKind k) {
    // The queue follows the kind only while it still holds the old kind's default, so this test
    // must run before `kind` changes. Going from Lit to Transparent moves 2000 to 3000, while a
    // queue set to 2450 stays.
    if (renderQueue == DefaultQueue(kind)) renderQueue = DefaultQueue(k);
    kind = k;
}

void Material::SetColor(const std::string& p, const Color& c) {
    if (IsMainColor(p))
        color = c;
    else if (p == "_EmissionColor")
        emission = c;
    else
        vectors[p] = c;
}

Color Material::GetColor(const std::string& p) const {
    if (IsMainColor(p)) return color;
    if (p == "_EmissionColor") return emission;
    auto it = vectors.find(p);
    return it == vectors.end() ? Colors::White : it->second;
}

Vec4 Material::GetVector(const std::string& p) const {
    // Colours and vectors share one map, so the same missing name reads as white through GetColor
    // but as zero here.
    if (IsMainColor(p) || p == "_EmissionColor") return GetColor(p);
    auto it = vectors.find(p);
    return it == vectors.end() ? Vec4(0.0f) : it->second;
}

void Material::SetFloat(const std::string& p, float value) {
    floats[p] = value;
}

float Material::GetFloat(const std::string& p) const {
    auto it = floats.find(p);
    return it == floats.end() ? 0.0f : it->second;
}

void Material::SetTexture(const std::string& p, ImagePtr image) {
    if (p == "_MainTex" || p == "_BaseMap")
        texture = std::move(image);
    else
        textures[p] = std::move(image);
}

ImagePtr Material::GetTexture(const std::string& p) const {
    if (p == "_MainTex" || p == "_BaseMap") return texture;
    auto it = textures.find(p);
    return it == textures.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& p) const {
    if (IsMainColor(p) || p == "_EmissionColor" || p == "_MainTex" || p == "_BaseMap") return true;
    return vectors.count(p) > 0 || floats.count(p) > 0 || textures.count(p) > 0;
}

void Material::EnableKeyword(const std::string& k) {
    keywords[k] = true;
    if (k == "_EMISSION") emissionOn = true;
}

void Material::DisableKeyword(const std::string& k) {
    keywords[k] = false;
    if (k == "_EMISSION") emissionOn = false;
}

bool Material::IsKeywordEnabled(const std::string& k) const {
    // The flag starts out true, so emission reports as enabled before any keyword call, unlike
    // other keywords, which are off until enabled.
    if (k == "_EMISSION") return emissionOn;
    auto it = keywords.find(k);
    return it != keywords.end() && it->second;
}

float Material::SkyExponent() const {
    auto it = floats.find("_Exponent");
    // Written as a negated test so that NaN, like zero, a negative or a missing exponent, gives 1.
    return it == floats.end() || !(it->second > 0) ? 1.0f : it->second;
}

}  // namespace Engine
