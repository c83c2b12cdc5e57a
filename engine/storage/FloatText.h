#pragma once

#include <string>

namespace Engine {

// Numbers as the game's JSON files carry them, matching what the C# side of our tools writes:
// the fewest significant digits that read back as exactly the same float (or double), plain
// notation while the decimal exponent is within [-5, 15), exponent notation outside it, and a
// trailing ".0" on integral values so a float stays recognisably a float.
//   0.5f -> "0.5"   1.0f -> "1.0"   0.1f -> "0.1"   -0.0f -> "-0.0"   16777216.0f -> "16777216.0"
//   3.4028235e38f -> "3.4028235e+38"   1e-6f -> "1e-06"
// NaN and infinities have no JSON form; they come out as "null".
std::string FloatToText(float value);
std::string DoubleToText(double value);

}  // namespace Engine
