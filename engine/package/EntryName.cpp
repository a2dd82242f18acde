/*
 * Checks an entry name in two passes, first byte by byte for forbidden characters and then
 * component by component, and returns the first problem found or an empty text.
 */
#include "engine/package/EntryName.h"

namespace omb {

std::string EntryNameProblem(std::string_view name) {
    if (name.empty()) return "empty entry name";
    if (name.size() > 1024) return "entry name longer than 1024 bytes";
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; the cast lets UTF-8 names through.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "control character in entry name";
        if (c == '\\') return "backslash in entry name";
        if (c == ':') return "colon in entry name";
    }
    if (name.front() == '/') return "absolute entry path";
    std::string_view rest = name;
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part == "..") return "entry path climbs out with \"..\"";
        if (part == ".") return "entry path with a \".\" component";
        // In "a//b" the second part is empty and a slash follows it, so the name is refused.
        if (part.empty() && slash != std::string_view::npos) return "entry path with an empty component";
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
        if (rest.empty()) break;  // a trailing "/" marks a folder entry
    }
    return {};
}

bool IsSafeEntryName(std::string_view name) { return EntryNameProblem(name).empty(); }

}  // namespace omb
