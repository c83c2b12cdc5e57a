#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Engine {

enum class FieldFlags : std::uint8_t {
    None = 0,
    // Read from files but never written back: for keys kept only to migrate old saves.
    SkipOnWrite = 1,
};

constexpr bool HasFlag(FieldFlags set, FieldFlags flag) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

template <class Owner, class Member>
struct FieldInfo {
    using OwnerType = Owner;
    using MemberType = Member;

    std::string_view key;
    Member Owner::*member;
    FieldFlags flags;
    // For integer fields: the values a file may hold; one outside is refused like a wrong type and
    // the field keeps its default.
    std::int64_t min = std::numeric_limits<std::int64_t>::min();
    std::int64_t max = std::numeric_limits<std::int64_t>::max();

    constexpr FieldInfo AtLeast(std::int64_t lowest) const {
        FieldInfo copy = *this;
        copy.min = lowest;
        return copy;
    }
};

template <class Owner, class Member>
constexpr FieldInfo<Owner, Member> Field(std::string_view key, Member Owner::*member,
                                         FieldFlags flags = FieldFlags::None) {
    return {key, member, flags, std::numeric_limits<std::int64_t>::min(),
            std::numeric_limits<std::int64_t>::max()};
}

// A record is a plain struct whose fields are declared once, here, for both reading and writing.
// Keys are written in the order listed; defaults come from the struct's member initialisers.
//
//   struct SaveLike { int level = 1; float volume = 0.5f; std::vector<int> list; std::string name; };
//   template <> struct Engine::RecordFields<SaveLike> {
//       static constexpr auto fields = std::make_tuple(
//           Field("level", &SaveLike::level), Field("volume", &SaveLike::volume),
//           Field("list", &SaveLike::list), Field("oldName", &SaveLike::name, FieldFlags::SkipOnWrite));
//   };
//
// Field types: bool, any integer type (range-checked on read), float, double, std::string, enums
// (as their number), other records, and std::vector / std::map<std::string, T> of any of these.
template <class T>
struct RecordFields {};

template <class T>
concept Record = std::is_class_v<T> && requires {
    RecordFields<T>::fields;
};

}  // namespace Engine
