/*
 * Checks how a state machine is read from JSON text or a file, and that the built-in camera
 * machine matches the camera states. The loader returns a result that holds either a machine or a
 * list of errors, so the tests confirm Ok before they touch the machine. States and conditions may
 * be referred to by name or by index and end up as indexes. Each error starts with the source name
 * and the path of the field at fault, which the expected texts spell out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/presentation/camera/CameraManager.h"
#include "game/presentation/camera/CameraStateMachineAsset.h"
#include "game/presentation/camera/VisualStateMachineLoader.h"

namespace Game::Testing {
namespace {

using VantorCore::VisualStateMachineLoader;

// Puts the messages into one text, which serves both for searching and for showing them when a
// check fails.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(StateMachineLoader, ReadsStatesConditionsAndTransitionsByNameOrIndex) {
    // Mixes both kinds of reference on purpose: the first transition goes from a name to an index,
    // the second from an index condition to a named state.
    const char* json = R"({
      "name": "M", "classRef": "Test.Thing", "defaultState": "Run",
      "states": [ { "name": "Idle", "enterMethod": "Enter", "exitMethod": "Leave", "tickMethod": "Enter" },
                  { "name": "Run" } ],
      "conditions": [ "go", "stop" ],
      "definedTransitions": [ { "name": "start", "fromState": "Idle", "toState": 1, "condition": "go" } ],
      "anyDefinedTransitions": [ { "toState": "Idle", "condition": 1 } ]
    })";
    auto result = VisualStateMachineLoader::FromJson(json, "m.json");
    // Fatal because the next line dereferences the machine.
    ASSERT_TRUE(result.Ok()) << Join(result.errors);
    const auto& t = *result.machine->transitions;
    EXPECT_EQ(result.machine->name, "M");
    EXPECT_EQ(result.machine->classRef.Type(), "Test.Thing");
    // The name Run resolves to its position in the state list, the second entry.
    EXPECT_EQ(t.defaultState, 1);
    ASSERT_EQ(t.states.size(), 2u);
    const auto& idle = *t.states[0];
    // Enter is given for two hooks but stored once. The hooks are indexes into this list, so enter
    // and tick both point at 0 and exit at 1.
    EXPECT_EQ(idle.methodNames, (std::vector<std::string>{"Enter", "Leave"}));
    EXPECT_EQ(idle.enterMethod, 0);
    EXPECT_EQ(idle.exitMethod, 1);
    EXPECT_EQ(idle.tickMethod, 0);
    EXPECT_EQ(idle.currentExitName, "Leave");
    EXPECT_EQ(t.states[1]->enterMethod, -1) << "a state without hooks has none";
    ASSERT_EQ(t.definedTransitions.size(), 1u);
    EXPECT_EQ(t.definedTransitions[0].fromState, 0);
    // Written as the number 1 in the JSON and kept as it is, while fromState was resolved from a
    // name.
    EXPECT_EQ(t.definedTransitions[0].toState, 1);
    EXPECT_EQ(t.definedTransitions[0].condition, 0);
    ASSERT_EQ(t.anyDefinedTransitions.size(), 1u);
    EXPECT_EQ(t.anyDefinedTransitions[0].toState, 0);
    EXPECT_EQ(t.anyDefinedTransitions[0].condition, 1);
}

TEST(StateMachineLoader, ReportsEachProblemWithItsPathAndHandsOutNoMachine) {
    VantorCore::AIMethodTable methods;
    // With a table passed in, hook names are checked against it, so Entr is rejected. The test
    // above passes no table and its unregistered names are accepted.
    methods.RegisterMethod("Enter", [] {});
    // Each row pairs a faulty input with the message it must cause. Bounds in the messages are
    // exclusive: with a single condition the only valid index is 0, so 3 is reported as not below
    // 1, and so is a default state of 2 with a single state.
    struct Case {
        const char* what;
        const char* json;
        const char* expected;
    } cases[] = {
        {"not json", "{ states: ", "m.json: $: not valid JSON"},
        {"not an object", "[1, 2]", "m.json: $: expected an object"},
        {"no class", R"({ "states": [ { "name": "A" } ] })",
         "m.json: $.classRef: expected a string, the field is missing"},
        {"no states", R"({ "classRef": "X", "states": [] })",
         "m.json: $.states: expected a non-empty list of states"},
        {"unknown field", R"({ "classRef": "X", "states": [ { "name": "A", "enterMetod": "Enter" } ] })",
         "m.json: $.states[0].enterMetod: unknown field"},
        {"unknown method", R"({ "classRef": "X", "states": [ { "name": "A", "enterMethod": "Entr" } ] })",
         "m.json: $.states[0].enterMethod: the controlled class has no method named \"Entr\""},
        {"unknown state name",
         R"({ "classRef": "X", "states": [ { "name": "A" } ], "conditions": [ "c" ],
              "definedTransitions": [ { "fromState": "A", "toState": "B", "condition": "c" } ] })",
         "m.json: $.definedTransitions[0].toState: no state named \"B\""},
        {"unknown condition name",
         R"({ "classRef": "X", "states": [ { "name": "A" } ], "conditions": [ "c" ],
              "anyDefinedTransitions": [ { "toState": "A", "condition": "d" } ] })",
         "m.json: $.anyDefinedTransitions[0].condition: no condition named \"d\""},
        {"index out of range",
         R"({ "classRef": "X", "states": [ { "name": "A" } ], "conditions": [ "c" ],
              "definedTransitions": [ { "fromState": 0, "toState": 0, "condition": 3 } ] })",
         "m.json: $.definedTransitions[0].condition: expected a condition index below 1, got 3"},
        {"bad default", R"({ "classRef": "X", "states": [ { "name": "A" } ], "defaultState": 2 })",
         "m.json: $.defaultState: expected a state index below 1, got 2"},
        {"missing reference", R"({ "classRef": "X", "states": [ { "name": "A" } ], "conditions": [ "c" ],
              "definedTransitions": [ { "toState": 0, "condition": 0 } ] })",
         "m.json: $.definedTransitions[0].fromState: expected a state name or index, the field is missing"},
        {"bad condition entry", R"({ "classRef": "X", "states": [ { "name": "A" } ], "conditions": [ 4 ] })",
         "m.json: $.conditions[0]: expected a non-empty condition name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = VisualStateMachineLoader::FromJson(c.json, "m.json", &methods);
        EXPECT_FALSE(result.Ok());
        ASSERT_FALSE(result.errors.empty());
        // Looks for the expected message among the collected ones instead of requiring it alone,
        // as one fault may lead to further messages.
        EXPECT_NE(Join(result.errors).find(c.expected), std::string::npos) << Join(result.errors);
    }
}

TEST(StateMachineLoader, ReadsAFileAndReportsOneThatCannotBeRead) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("vantor-camera-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / "machine.json").string();
    {
        // The enclosing block closes the stream, so the text is on disk before the loader opens
        // the file.
        std::ofstream out(path);
        out << R"({ "classRef": "X", "states": [ { "name": "Only" } ] })";
    }
    auto good = VisualStateMachineLoader::FromFile(path);
    ASSERT_TRUE(good.Ok()) << Join(good.errors);
    EXPECT_EQ(good.machine->transitions->states[0]->name, "Only");
    // The directory exists and only the file does not, so the single error has to come from
    // reading the file itself.
    auto missing = VisualStateMachineLoader::FromFile((dir / "absent.json").string());
    EXPECT_FALSE(missing.Ok());
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].find("absent.json: $: the file cannot be read"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(CameraStateMachineAsset, HasOneStatePerCameraStateEnteringThroughTheManagersMethods) {
    auto machine = CameraStateMachine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->classRef.Type(), CameraManager::ClassName);
    const auto& t = *machine->transitions;
    // These size checks are fatal because the loop below indexes the three lists with the same
    // counter.
    ASSERT_EQ(t.states.size(), static_cast<size_t>(CameraStateCount));
    ASSERT_EQ(t.conditions.size(), static_cast<size_t>(CameraStateCount));
    ASSERT_EQ(t.anyDefinedTransitions.size(), static_cast<size_t>(CameraStateCount));
    EXPECT_EQ(t.defaultState, static_cast<int>(CameraStateHelper::Preparing));
    // State, condition and transition share one index per camera state: condition i leads from
    // anywhere to state i. A new camera state therefore needs an entry at the same position in the
    // three lists.
    for (int i = 0; i < CameraStateCount; ++i) {
        SCOPED_TRACE(i);
        const std::string name(CameraStateName(static_cast<CameraStateHelper>(i)));
        EXPECT_EQ(t.states[static_cast<size_t>(i)]->name, name);
        // The enter method is named after the state, so Game enters through GameStateEnter. A
        // renamed state needs its method renamed with it.
        EXPECT_EQ(t.states[static_cast<size_t>(i)]->currentEnterName, name + "StateEnter");
        EXPECT_EQ(t.conditions[static_cast<size_t>(i)], name);
        EXPECT_EQ(t.anyDefinedTransitions[static_cast<size_t>(i)].toState, i);
        EXPECT_EQ(t.anyDefinedTransitions[static_cast<size_t>(i)].condition, i);
    }
}

}  // namespace
}  // namespace Game::Testing
