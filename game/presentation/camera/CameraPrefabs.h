#pragma once

#include <map>

#include "game/presentation/camera/AspectRatioData.h"
#include "game/presentation/camera/CameraStateHelper.h"

namespace Game::CameraPrefabs {

// The whole camera of the game scene:
//   "Camera/Rig"
//     "Main Camera"          Camera (tagged MainCamera), CameraBrain, MainCameraDriver
//     "State Driven Camera"  CameraManager, AIController (the camera machine), StateDrivenCamera
//       "Preparing" ... "Special3"   one VirtualCamera per camera state, in state order
inline constexpr const char* Rig = "Camera/Rig";

// Ratio of the landscape window the game opens (1170 x 540).
inline constexpr float LandscapeRatio = 1170.0f / 540.0f;

// What a tall phone must see across: the road's full width beside the ball even while the camera
// target sits off to one side.
inline constexpr float MinHorizontalFieldOfView = 40.0f;
// What every window sees from top to bottom: about as much as that phone, so the horizon and some
// sky stay below the top bar whatever the window's shape.
inline constexpr float MinVerticalFieldOfView = 74.0f;

// Where each state's camera sits from the ball's camera target, per screen shape. Offsets are in
// the target's own frame, which looks down at 25 degrees along the road: (0, 0, -d) puts the camera
// d metres back along that line. Tall screens sit further back so the road's width fits across;
// landscape sits closer, as its width is generous and the ball would look small.
std::map<CameraStateHelper, AspectRatioValues> DefaultAspectRatioValuesMap();

// Registers "Camera/Rig"; registering again replaces it.
void Register();

}  // namespace Game::CameraPrefabs
