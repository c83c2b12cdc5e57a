#pragma once

namespace VantorCore {

// A manager that a ManagerHandler brings up once, right after instantiating its template.
class IManager {
public:
    virtual ~IManager() = default;
    virtual void Init() = 0;
    virtual bool IsInit() const = 0;
};

}  // namespace VantorCore
