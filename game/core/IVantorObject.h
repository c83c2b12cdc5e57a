#pragma once

#include <cstdint>

namespace VantorCore {

// An actor that trigger and collision handlers can recognise by the engine instance id of its
// object; implementers store the id when they are enabled.
class IVantorObject {
public:
    virtual ~IVantorObject() = default;
    virtual int32_t InstanceID() const = 0;
};

}  // namespace VantorCore
