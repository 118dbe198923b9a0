// Writes the bundled demo's save: make_demo_save OUTPUT_FILE

#include "demo/game_save.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_save OUTPUT_FILE\n");
        return 2;
    }
    const std::string bytes = vantorel::demo::DemoSave().bytes;
    std::ofstream out(argv[1], std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
