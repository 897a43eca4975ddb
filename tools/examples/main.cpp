// Writes the example scenario files into a folder: korva_make_examples FOLDER
#include "example_scenarios.h"

#include <cstdio>
#include <fstream>
#include <string>

// Exits with 2 on a wrong argument count and 1 at the first file that fails, leaving those already
// written in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korva_make_examples FOLDER\n");
        return 2;
    }
    for (const auto& file : korva::examples::ExampleFiles()) {
        const std::string path = std::string(argv[1]) + "/" + file.name;
        // The folder must already exist, since opening a stream creates none.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        // A failed open or write leaves the stream in error, so this one check covers both, and
        // flushing brings out errors still hidden by buffering.
        if (!out.flush()) {
            std::fprintf(stderr, "korva_make_examples: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
