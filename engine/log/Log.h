#pragma once
// Diagnostic log. Lines are plain texts (usually a fixed phrase followed by a value) with no
// prefix or time of their own; the level travels beside the text. There is no process-wide
// logger: whoever needs one is handed a Log& (the App context owns the app's).

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace omb {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    virtual ~Log() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;

    void Info(std::string_view line) { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    void Error(std::string_view line) { Write(LogLevel::Error, line); }
};

// Writes every line to standard error; warnings and errors are marked so an operator can grep them.
class StderrLog final : public Log {
public:
    explicit StderrLog(LogLevel minimum = LogLevel::Info) : minimum_(minimum) {}
    void Write(LogLevel level, std::string_view line) override;

private:
    LogLevel minimum_;
    std::mutex mutex_;
};

// Keeps every line in memory; used by tests and by the developer screens.
class MemoryLog final : public Log {
public:
    struct Entry {
        LogLevel level;
        std::string line;
    };
    void Write(LogLevel level, std::string_view line) override;
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Contains(LogLevel level, std::string_view line) const;
    // True when some line of the level contains the fragment.
    bool ContainsFragment(LogLevel level, std::string_view fragment) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

// Forwards to two logs (for example stderr and the in-memory developer log).
class TeeLog final : public Log {
public:
    TeeLog(Log& first, Log& second) : first_(first), second_(second) {}
    void Write(LogLevel level, std::string_view line) override {
        first_.Write(level, line);
        second_.Write(level, line);
    }

private:
    Log& first_;
    Log& second_;
};

}  // namespace omb
