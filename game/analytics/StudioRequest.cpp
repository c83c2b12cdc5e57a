/*
 * Fills in a post and sends nothing; path, key and body go in without checking or encoding, so
 * callers pass them ready for the wire.
 */
#include "game/analytics/StudioRequest.h"

namespace Game {

Services::HttpPost MakeStudioRequest(const std::string& path, const std::string& authorizationKey,
                                     std::string jsonBody) {
    Services::HttpPost post;
    post.path = path;
    post.headers = {{"Authorization", "Basic " + authorizationKey},
                    {"Content-Type", "application/json"},
                    {"Accept", "*/*"}};
    post.body = std::move(jsonBody);
    return post;
}

}  // namespace Game
