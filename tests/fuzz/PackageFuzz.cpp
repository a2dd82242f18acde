// libFuzzer target: the package reader. Any bytes either open as a package (zip directory and
// package.json checked) or are refused with a reason; every entry of an opened package reads
// within the limits, and its pictures decode or are refused; nothing crashes or overflows.
#include <QByteArray>
#include <cstdint>

#include "engine/package/Package.h"

namespace {
void Require(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    omb::PackageLimits limits;
    // Small limits, so the fuzzer meets them instead of running out of memory.
    limits.maxEntryBytes = 8u << 20;
    limits.maxTotalBytes = 32u << 20;
    limits.maxRecordsBytes = 1u << 20;
    limits.maxEntries = 256;
    limits.maxImageSide = 2048;
    (void)omb::ParseManifest(bytes, "fuzz", 64);
    const auto opened = omb::Package::OpenBytes(bytes, "fuzz", limits);
    if (!opened.ok()) {
        Require(!opened.error().empty());
        return 0;
    }
    const auto& package = **opened;
    for (const auto& name : package.EntryNames()) {
        const auto entry = package.ReadEntry(name);
        if (entry.ok()) Require(static_cast<std::uint64_t>(entry->size()) == package.EntrySize(name));
        if (name.ends_with(".png") || name.ends_with(".jpg") || name.ends_with(".jpeg")) (void)package.Image(name);
    }
    return 0;
}
