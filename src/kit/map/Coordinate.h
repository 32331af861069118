#pragma once

#include <cmath>

namespace kit {

// A position on the earth in decimal degrees.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;

    // Finite and within the ranges of latitude and longitude.
    bool isValid() const {
        return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0 &&
               std::fabs(longitude) <= 180.0;
    }
    friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

} // namespace kit
