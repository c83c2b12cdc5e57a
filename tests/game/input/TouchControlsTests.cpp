/*
 * Checks the input wrapper and the two JSON loaders behind it. The first tests build
 * Game::TouchControls on the fixture's input system, look up maps, actions and bindings, then send
 * synthetic taps and count what reaches a recording receiver. The parameterised suites feed bad
 * asset texts to InputActionAsset::FromJson, which reports errors by throwing, and settings texts
 * to LoadFromJson, which reports them through a bool and an error string. In both suites each
 * failing row names a piece of text the message must contain, so the message has to point at the
 * faulty field.
 */
#include <stdexcept>

#include "InputTestSupport.h"
#include "game/input/HorizontalSwerveSettings.h"
#include "game/input/InputActionAsset.h"
#include "game/input/TouchControls.h"

namespace InputTests {
namespace {

class TouchControlsTest : public InputFixture {};

// Keeps the phase of every press, because the tests compare the exact sequence, while the other
// two callbacks are just counted.
class Receiver : public Game::ITouchActions {
public:
    void OnTouchInput(const Engine::InputActionContext&) override { ++input; }
    void OnTouchPress(const Engine::InputActionContext& c) override { presses.push_back(c.phase); }
    void OnTouchPosition(const Engine::InputActionContext&) override { ++position; }
    int input = 0;
    int position = 0;
    std::vector<Engine::InputActionPhase> presses;
};

TEST_F(TouchControlsTest, WrapperExposesBothMapsAndTheirActions) {
    Game::TouchControls controls(*input);
    auto touch = controls.Touch();
    auto swipe = controls.Swipe();
    ASSERT_NE(touch.Get(), nullptr);
    EXPECT_EQ(touch.Get()->Name(), "Touch");
    EXPECT_EQ(swipe.Get()->Name(), "Swipe");
    EXPECT_EQ(touch.TouchPress()->Type(), Engine::InputActionType::Button);
    EXPECT_EQ(touch.TouchPosition()->Type(), Engine::InputActionType::Value);
    EXPECT_EQ(swipe.TouchPosition()->Type(), Engine::InputActionType::PassThrough);
    EXPECT_EQ(swipe.TouchDelta()->BindingPaths(), std::vector<std::string>{"<Touchscreen>/delta"});
    EXPECT_EQ(controls.Actions().size(), 7u);
    EXPECT_EQ(controls.Bindings().size(), 7u);
    EXPECT_TRUE(controls.ControlSchemes().empty());
    EXPECT_TRUE(controls.Contains(*swipe.TouchDelta()));
    EXPECT_EQ(controls.FindAction("Swipe/TouchDelta"), swipe.TouchDelta());
    EXPECT_EQ(controls.FindAction("TouchPress"), touch.TouchPress());  // first map first
    EXPECT_EQ(controls.FindAction("Nope"), nullptr);
    EXPECT_THROW(controls.FindAction("Nope", true), std::out_of_range);
    Engine::InputAction* found = nullptr;
    // The lower-case path still matches "<Touchscreen>/delta", so the comparison ignores case. The
    // result 6 is the last zero-based index of the seven bindings, and the action that owns the
    // binding comes back through found.
    EXPECT_EQ(controls.FindBinding({.path = "<touchscreen>/delta"}, found), 6);
    EXPECT_EQ(found, swipe.TouchDelta());

    // Maps start disabled. Enabling the wrapper switches both on, yet each map keeps its own
    // state, so disabling Swipe must leave Touch running.
    EXPECT_FALSE(touch.Enabled());
    controls.Enable();
    EXPECT_TRUE(touch.Enabled());
    EXPECT_TRUE(swipe.Enabled());
    swipe.Disable();
    EXPECT_FALSE(swipe.Enabled());
    EXPECT_TRUE(touch.Enabled());

    // After Dispose the map views can still be requested, but they yield null actions instead of
    // pointers into the released asset.
    controls.Dispose();
    EXPECT_EQ(controls.Asset(), nullptr);
    EXPECT_EQ(controls.Touch().TouchPress(), nullptr);
    EXPECT_TRUE(controls.Actions().empty());
}

TEST_F(TouchControlsTest, CallbacksReplaceThePreviousReceiver) {
    Game::TouchControls controls(*input);
    controls.Enable();
    // Both receivers are destroyed before controls, which is declared earlier, so the
    // SetCallbacks(nullptr) at the end detaches the last one while it is still alive.
    Receiver first, second;
    controls.Touch().SetCallbacks(&first);
    synth->Tap(Vec2(100, 100));
    RunScript(1);
    // Press-and-release: started, performed on press, performed on release, canceled.
    EXPECT_EQ(first.presses, (std::vector<Engine::InputActionPhase>{
                                 Engine::InputActionPhase::Started, Engine::InputActionPhase::Performed,
                                 Engine::InputActionPhase::Performed, Engine::InputActionPhase::Canceled}));
    EXPECT_GT(first.input, 0);

    controls.Touch().SetCallbacks(&second);
    synth->Tap(Vec2(100, 100));
    RunScript(1);
    // The first receiver stays at the four phases of its own tap. A fifth entry would mean that
    // SetCallbacks added a receiver instead of replacing the old one.
    EXPECT_EQ(first.presses.size(), 4u);
    EXPECT_EQ(second.presses.size(), 4u);

    controls.Touch().SetCallbacks(nullptr);
    synth->Tap(Vec2(100, 100));
    RunScript(1);
    EXPECT_EQ(second.presses.size(), 4u);
}

struct BadAsset {
    const char* name;
    const char* json;
    // Text that must occur somewhere in the exception message, usually the path to the offending
    // element.
    const char* mentions;
};

class BadAssets : public InputFixture, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BadAssets, AreRefusedWithWhereAndWhat) {
    const BadAsset& c = GetParam();
    try {
        Game::InputActionAsset::FromJson(c.json, *input);
        // Reached only if the bad text was accepted. An exception of another type is not caught
        // below and fails the test as well.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadAssets,
    ::testing::Values(
        BadAsset{"NotJson", "{", "expected a JSON object"},
        BadAsset{"MapsNotArray", R"({"maps": 3})", "asset.maps: expected an array"},
        BadAsset{"UnknownType", R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Stick"}]}]})",
                 "asset.maps[0].actions[0].type"},
        BadAsset{
            "BindingToMissingAction",
            R"({"maps": [{"name": "M", "actions": [], "bindings": [{"path": "<Pointer>/press", "action": "A"}]}]})",
            "asset.maps[0].bindings[0].action"},
        BadAsset{"UnknownPath",
                 R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
                     "bindings": [{"path": "<Gamepad>/x", "action": "A"}]}]})",
                 "asset.maps[0].bindings[0]"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(TouchControlsTest, MissingMapOrActionFailsConstruction) {
    auto asset = Game::InputActionAsset::FromJson(
        R"({"name": "X", "maps": [{"name": "Touch", "actions": []}]})", *input);
    // The second argument asks for an exception on a missing name. The asset itself parses, since
    // an empty action list is valid, so the failure comes from the lookup.
    EXPECT_THROW(asset->FindActionMap("Swipe", true), std::out_of_range);
    EXPECT_THROW(asset->FindActionMap("Touch", true)->FindAction("TouchPress", true), std::out_of_range);
}

struct SettingsCase {
    const char* name;
    const char* json;
    bool ok;
    const char* mentions;
};

class SwerveSettingsFiles : public InputFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SwerveSettingsFiles, LoadOrExplain) {
    const SettingsCase& c = GetParam();
    Game::HorizontalSwerveSettings s;
    // Differs from the 5 in the valid file, so the checks can tell an overwritten value from an
    // untouched one.
    s.minSwerveDelta = 7.0f;
    std::string error;
    EXPECT_EQ(s.LoadFromJson(c.json, &error), c.ok);
    if (c.ok) {
        EXPECT_FLOAT_EQ(s.MinSwerveDelta(), 5.0f);
        EXPECT_FLOAT_EQ(s.MinDistanceToMove(), 0.02f);
    } else {
        EXPECT_FLOAT_EQ(s.minSwerveDelta, 7.0f) << "a bad file leaves the settings alone";
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SwerveSettingsFiles,
    ::testing::Values(
        SettingsCase{"Good", R"({"swerveSpeed": 1, "minDistanceToMove": 0.02, "minSwerveDelta": 5})", true,
                     ""},
        SettingsCase{"Missing", R"({"swerveSpeed": 1, "minDistanceToMove": 0.02})", false, "minSwerveDelta"},
        SettingsCase{"Negative", R"({"swerveSpeed": 1, "minDistanceToMove": -1, "minSwerveDelta": 5})", false,
                     "minDistanceToMove"},
        SettingsCase{"Text", R"({"swerveSpeed": "fast", "minDistanceToMove": 0.02, "minSwerveDelta": 5})",
                     false, "swerveSpeed"},
        SettingsCase{"Garbage", "not json", false, "expected a JSON object"}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace InputTests
