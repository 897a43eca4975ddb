#pragma once
// Reads the system's font configuration on a second thread while the toolkit starts. The first
// window's layout measures its captions, and the first measurement waits for fontconfig to read
// its configuration and font caches, some 10 ms; started here it overlaps the toolkit's own start.

#include <thread>

namespace korva {

class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Waits until the configuration is read (at once where there was nothing to read).
    void wait();

private:
    std::thread reader_;
};

} // namespace korva
