#include "app/desktop/font_warm_up.h"

#include <system_error>

#if defined(KORVA_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace korva {

FontConfigurationWarmUp::FontConfigurationWarmUp() {
#if defined(KORVA_HAVE_FONTCONFIG)
    try {
        // fontconfig keeps the configuration it reads as its current one, which the toolkit's
        // font database then finds ready; reading it is safe beside other threads.
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the toolkit reads the configuration when it first needs it.
    }
#endif
}

FontConfigurationWarmUp::~FontConfigurationWarmUp() {
    wait();
}

void FontConfigurationWarmUp::wait() {
    if (reader_.joinable())
        reader_.join();
}

} // namespace korva
