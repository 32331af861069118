#include "kit/text/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <future>

namespace kit {

namespace {

std::future<void>& reading() {
    static std::future<void> future;
    return future;
}

} // namespace

void FontWarmUp::start() {
    if (reading().valid())
        return;
    // The configuration FcInit loads becomes the process's default one, which the toolkit's font
    // database then finds ready; fontconfig is safe to use from several threads.
    reading() = std::async(std::launch::async, [] { FcInit(); });
}

void FontWarmUp::wait() {
    if (reading().valid())
        reading().get();
}

} // namespace kit
