/*
 * Two destinations for log lines: one drops those below a minimum level and prints the rest under
 * a lock, the other appends each entry without locking and answers searches by scanning from the
 * oldest.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace omb {

void StderrLog::Write(LogLevel level, std::string_view line) {
    if (level < minimum_) return;
    const char* mark = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::lock_guard lock(mutex_);
    // A string_view need not end in a null character, so the precision bounds the read.
    std::fprintf(stderr, "%s%.*s\n", mark, static_cast<int>(line.size()), line.data());
}

void MemoryLog::Write(LogLevel level, std::string_view line) { entries_.push_back({level, std::string(line)}); }

bool MemoryLog::Contains(LogLevel level, std::string_view line) const {
    for (const auto& e : entries_)
        if (e.level == level && e.line == line) return true;
    return false;
}

bool MemoryLog::ContainsFragment(LogLevel level, std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.level == level && e.line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace omb
