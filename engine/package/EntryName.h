#pragma once
// Entry names inside a package are outside input: they are only ever used as keys into the zip and,
// for authoring folders, as paths below the folder. A name is safe when it is a relative path made of
// plain components separated by "/": no absolute path, no drive, no "..", no ".", no empty component,
// no backslash, no control character.

#include <string>
#include <string_view>

namespace omb {

bool IsSafeEntryName(std::string_view name);
// Why a name is not safe (empty text when it is).
std::string EntryNameProblem(std::string_view name);

}  // namespace omb
