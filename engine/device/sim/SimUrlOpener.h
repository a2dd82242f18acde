/*
 * In-memory versions of two device services: one keeps lists of address strings, the other a
 * language name that can be replaced at any time and is returned as a copy.
 */
#pragma once
// Records the addresses the app asked the system to open.

#include "engine/device/SystemLanguage.h"
#include "engine/device/UrlOpener.h"

#include <string>
#include <vector>

namespace omb::device {

class SimUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override;
    // This is the live list, so a reference kept by the caller shows later additions too.
    const std::vector<std::string>& Opened() const { return opened_; }
    const std::vector<std::string>& Refused() const { return refused_; }

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

class SimSystemLanguage final : public SystemLanguage {
public:
    explicit SimSystemLanguage(std::string name = "English") : name_(std::move(name)) {}
    void Set(std::string name) { name_ = std::move(name); }
    std::string EnglishName() const override { return name_; }

private:
    std::string name_;
};

}  // namespace omb::device
