#pragma once

#include <string>
#include <string_view>

namespace corv::live {

// A trailing "_" marks a ghost: a second report stream of the same flight. Without it the name
// is the flight's own.
inline std::string withoutGhostMark(std::string_view name) {
    if (name.ends_with('_')) name.remove_suffix(1);
    return std::string(name);
}

inline bool hasGhostMark(std::string_view name) {
    return name.ends_with('_');
}

// `ghost` is the ghost of the flight called `of`.
inline bool isGhostOf(std::string_view ghost, std::string_view of) {
    return hasGhostMark(ghost) && ghost.substr(0, ghost.size() - 1) == of;
}

}  // namespace corv::live
