// korva-cli: batch use of KORVA without windows.
#include <iostream>

int main(int argc, char** argv) {
    (void)argv;
    if (argc < 2) {
        std::cerr << "usage: korva-cli COMMAND ...\n";
        return 2;
    }
    std::cerr << "usage: korva-cli COMMAND ...\n";
    return 2;
}
