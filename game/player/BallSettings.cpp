/*
 * Lets remote configuration replace three of the player ball's speeds, asked for on each call with
 * the asset's own field as the default, so getter and field can differ.
 */
#include "game/player/BallSettings.h"

#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

float PlayerBallSettings::BallMoveSpeed() const {
    return PublisherExtension::GetRemoteFloat(RemoteKeys::PlayerStartMoveSpeed, ballMoveSpeed);
}
float PlayerBallSettings::BallTurnSpeed() const {
    return PublisherExtension::GetRemoteFloat(RemoteKeys::PlayerStartTurnSpeed, ballTurnSpeed);
}
float PlayerBallSettings::BallSideSpeed() const {
    return PublisherExtension::GetRemoteFloat(RemoteKeys::PlayerSideMoveSpeed, ballSideSpeed);
}

}  // namespace Game
