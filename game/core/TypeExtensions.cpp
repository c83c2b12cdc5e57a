/*
 * Turns a type_info into readable text with the C++ ABI demangler, falling back to the raw name on
 * failure.
 */
#include "game/core/TypeExtensions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace VantorCore::TypeExtensions {

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                std::free);
    if (status != 0 || !name) return info.name();
    return name.get();
}

}  // namespace VantorCore::TypeExtensions
