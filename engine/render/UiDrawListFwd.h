#pragma once

namespace Engine {
struct UiDrawList;
struct UiQuad;
}  // namespace Engine
