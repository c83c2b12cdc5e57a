#pragma once
// The track object builders live in TrackPrefabs.cpp and are registered by RegisterTrackPrefabs
// (ContentPrefabs.h); nothing else is exported.
#include "game/content/ContentPrefabs.h"
