#pragma once
// ombravela-vision: checks with the app's own recogniser that target pictures are found in
// camera frames, so an author knows a picture is recognisable before shipping it.

#include <string>
#include <vector>

namespace omb::visiontool {

// The command line: returns the exit status; messages go to out/err.
int Run(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace omb::visiontool
