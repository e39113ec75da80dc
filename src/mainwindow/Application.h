#pragma once
// The program's entry: command line, services, main window and event loop.

namespace velmarine {

int run(int argc, char** argv);

} // namespace velmarine
