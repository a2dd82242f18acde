/*
 * Hands Run the arguments after the program name, and prints its text once it returns.
 */
#include <iostream>

#include "tools/vision/VisionTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out, err;
    const int status = omb::visiontool::Run(args, out, err);
    std::cout << out;
    std::cerr << err;
    return status;
}
