#pragma once

namespace kit {

// The first text the app measures reads the system's font configuration and the list of every
// installed font, which takes milliseconds. Started at launch, before anything else, that reading
// runs on a thread of its own while the rest of start-up goes on.
class FontWarmUp {
public:
    static void start();
    // Returns once the reading is done; at once if it never started.
    static void wait();
};

} // namespace kit
