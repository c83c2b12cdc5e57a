/*
 * Turns comma-separated remote texts into numbers or curve keys, and applies a sky or fog colour
 * to the current render settings. The SetRemote functions fetch a text by key through
 * PublisherExtension and leave the reading to their Parse partners, which also work on a text
 * already at hand. A list keeps the pieces that parse, while a curve is accepted whole or not at
 * all.
 */
#include "game/remote/GeneralHelperRemote.h"

#include <string>
#include <vector>

#include "engine/render/RenderSettings.h"
#include "engine/storage/Log.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/RemoteValueParsing.h"

namespace Game::GeneralHelperRemote {

namespace {

// Every comma splits, so "1,,2" is three pieces and "" is one empty piece.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    // The pieces are views into the caller's text, so they must not outlive it; the parsers here
    // return numbers and keep none of them.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

bool HasKeyAt(const Engine::Curve& curve, float time) {
    for (const Engine::Keyframe& key : curve.Keys())
        if (key.time == time) return true;
    return false;
}

bool SameSky(const Engine::Material& a, const Engine::Material& b) {
    return &a == &b || (a.SkyTop() == b.SkyTop() && a.SkyHorizon() == b.SkyHorizon() &&
                        a.SkyBottom() == b.SkyBottom() && a.SkyExponent() == b.SkyExponent());
}

}  // namespace

std::map<std::int32_t, float> ParseRemoteVariables(std::string_view value, std::int32_t variableCount) {
    std::map<std::int32_t, float> result;
    if (Services::IsBlank(value)) return result;
    const std::vector<std::string_view> pieces = SplitAtCommas(value);
    // A piece that does not parse leaves a gap, and the later ones keep their positions. With
    // variableCount 2, "5,6,7" gives 5 at position 0 and 6 at position 1.
    for (std::int32_t i = 0; i < variableCount && static_cast<std::size_t>(i) < pieces.size(); ++i)
        if (const std::optional<float> number =
                Services::ParseRemoteFloat(pieces[static_cast<std::size_t>(i)]))
            result.emplace(i, *number);
    return result;
}

std::map<std::int32_t, float> SetRemoteVariables(std::string_view remoteKey, std::int32_t variableCount,
                                                 std::string_view overrideDefault) {
    return ParseRemoteVariables(PublisherExtension::GetRemoteString(remoteKey, overrideDefault),
                                variableCount);
}

std::optional<CurveOverride> ParseRemoteCurve(std::string_view value) {
    if (Services::IsBlank(value)) return std::nullopt;
    const std::vector<std::string_view> pieces = SplitAtCommas(value);
    if (pieces.size() != 3) return std::nullopt;
    const std::optional<std::int32_t> maxLevel = Services::ParseRemoteInt(pieces[0]);
    const std::optional<float> minValue = Services::ParseRemoteFloat(pieces[1]);
    const std::optional<float> maxValue = Services::ParseRemoteFloat(pieces[2]);
    if (!maxLevel || !minValue || !maxValue) return std::nullopt;
    return CurveOverride{*maxLevel, *minValue, *maxValue};
}

bool SetRemoteCurve(std::string_view remoteKey, Engine::Curve& curve, std::string_view overrideDefault) {
    const std::optional<CurveOverride> values =
        ParseRemoteCurve(PublisherExtension::GetRemoteString(remoteKey, overrideDefault));
    if (!values) return false;
    // The text puts the level first but SetCurve takes it last: on a two-key curve "100,1,2" gives
    // the keys (0, 1) and (100, 2).
    SetCurve(curve, values->minValue, values->maxValue, static_cast<float>(values->maxLevel));
    return true;
}

void SetCurve(Engine::Curve& curve, float minValue, float maxValue, float maxTime) {
    curve.RemoveKey(0);
    // Length is read after the first removal, so this hits the key that is last now. A three-key
    // curve keeps its middle key.
    curve.RemoveKey(curve.Length() - 1);
    if (!HasKeyAt(curve, 0.0f)) curve.AddKey(0.0f, minValue);
    if (!HasKeyAt(curve, maxTime)) curve.AddKey(maxTime, maxValue);
}

bool ConvertToBool(float value) {
    return value > 0.0f;
}

void ChangeSkybox(const Engine::MaterialPtr& material) {
    if (!material) return;
    if (material->Kind() != Engine::ShaderKind::Skybox) {
        Engine::Log::Warning("ChangeSkybox: material \"" + material->name +
                             "\" is not a skybox; the sky is kept");
        return;
    }
    // A reference to the setting itself, so the assignment below changes the current render
    // settings.
    Engine::MaterialPtr& sky = Engine::RenderSettings::Current().skybox;
    // When the skies match, the old material object stays in place, so later changes to the one
    // passed in do not reach the settings.
    if (sky && SameSky(*sky, *material)) return;
    sky = material;
}

void ChangeFogColor(const Engine::Color& color) {
    Engine::RenderSettings::Current().fogColor = color;
}

}  // namespace Game::GeneralHelperRemote
