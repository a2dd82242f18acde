#pragma once
// ombravela-pack: builds content packages from authoring folders and reports every problem an
// author can fix, naming the file and the record it is in.
//
// An authoring folder holds "adventure.json" (the records, in the same shape as a package's
// package.json), the language file it names, and the media files the records name (entry paths
// relative to the folder; extra media folders can be given for generated media).

#include "engine/package/PackageResult.h"

#include <QStringList>
#include <string>
#include <vector>

namespace omb::pack {

inline constexpr const char* kAuthoringFile = "adventure.json";
inline constexpr const char* kRecordsFile = "package.json";  // a folder without an adventure
inline constexpr const char* kStreetsFile = "streets.txt";
inline constexpr const char* kConfigTextResource = "TextsFile";
inline constexpr double kMaxRiddleDistanceMetres = 5000.0;

struct Problem {
    bool error;
    std::string file;    // the file the author opens to fix it
    std::string record;  // the record concerned (empty for the file as a whole)
    std::string message;
    std::string Text() const;  // "error: file: record: message"
};

// What the author wants to know but need not fix (a level's minimum moves); counted in neither total.
struct Note {
    std::string file;
    std::string record;
    std::string message;
    std::string Text() const;  // "note: file: record: message"
};

struct Report {
    std::vector<Problem> problems;
    std::vector<Note> notes;
    int Errors() const;
    int Warnings() const;
};

// `mediaFolders`: further folders where media entry paths are looked up after the folder itself.
Report CheckFolder(const std::string& folder, const std::vector<std::string>& mediaFolders = {});
Report CheckPackageFile(const std::string& path);
// Checks, then writes the package; nothing is written when there are errors.
Report BuildFolder(const std::string& folder, const std::vector<std::string>& mediaFolders, const std::string& output);
// The configuration package: the language file as the text resource "TextsFile".
Report BuildConfig(const std::string& csv, const std::string& output);

// The command line: returns the exit status; messages go to out/err.
int Run(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace omb::pack
