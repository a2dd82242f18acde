#include "tools/pack/PackTool.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // image format plugins are found through the application
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out, err;
    const int status = omb::pack::Run(args, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}
