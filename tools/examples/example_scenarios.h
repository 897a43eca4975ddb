#pragma once
// The example scenario files shipped in examples/: made from the program's own initial content, so
// they always match what this version writes.

#include <cstdint>
#include <string>
#include <vector>

namespace korva::examples {

struct ExampleFile {
    std::string name; // file name inside examples/
    std::vector<std::uint8_t> bytes;
};

// "default-scenarios.krv": the four futures-price scenarios of the initial content with the
// default rations. "canadian-price.krv": four scenarios priced with a direct Canadian price.
std::vector<ExampleFile> ExampleFiles();

} // namespace korva::examples
