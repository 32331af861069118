#pragma once

#include <QString>

namespace sandbox {

// Tokens that a client cannot guess: sessions and upload grants.
class RandomToken {
public:
    // `bytes` from the system's random source, in hex.
    static QString hex(int bytes);
};

} // namespace sandbox
