// vantorel-cli: reads and edits saves without a window.

#include "app/command_line.h"
#include "catalog/game_folders.h"
#include "platform/host_fs.h"
#include "text/codepage.h"
#include "text/console_out.h"

#include <iostream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
    using namespace vantorel;
#ifdef __GLIBC__
    // A run is short: memory handed back to the system would only be asked for again,
    // each page faulted and zeroed anew, so the heap keeps what it was given.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    const std::string ownFolder = host::ToHostPath(ProgramDirOf(SystemCodePage(), host::ProgramPath()));
    // A console gets the UTF-8 output as its wide characters; a pipe or a file the bytes.
    StandardText out(StandardStream::Output, std::cout), err(StandardStream::Error, std::cerr);
    err.Stream().tie(&out.Stream());
    return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), ownFolder, out.Stream(), err.Stream());
}
