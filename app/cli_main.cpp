// vantorel-cli: reads and edits saves without a window.

#include "app/command_line.h"
#include "catalog/game_folders.h"
#include "platform/host_fs.h"
#include "text/codepage.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace vantorel;
    const std::string ownFolder = host::ToHostPath(ProgramDirOf(SystemCodePage(), host::ProgramPath()));
    return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), ownFolder, std::cout, std::cerr);
}
