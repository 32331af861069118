#pragma once

namespace kit {

// The camera as the image picker sees it. This machine has none, so a screen that offers taking
// a photo behaves as on a phone without a camera.
class Camera {
public:
    static bool isAvailable() { return false; }
};

} // namespace kit
