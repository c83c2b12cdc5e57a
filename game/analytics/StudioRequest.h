#pragma once

#include <string>

#include "services/http/IHttpPoster.h"

namespace Game {

// A JSON post to the studio's event service with the headers it expects: "Authorization" is
// "Basic " followed by the configured key exactly as stored.
Services::HttpPost MakeStudioRequest(const std::string& path, const std::string& authorizationKey,
                                     std::string jsonBody);

}  // namespace Game
