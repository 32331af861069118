#pragma once

#include <QSize>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

// A screen as a test's parameter reads: 375x667.
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << 'x' << size.height();
}

namespace support {

// The usual phone screen and the smallest one supported: what a screen must look right on.
inline auto phoneScreens() {
    return ::testing::Values(QSize(375, 667), QSize(320, 480));
}

inline std::string screenName(QSize screen) {
    return std::to_string(screen.width()) + "x" + std::to_string(screen.height());
}

// Names the test of a parameter that is a screen ("320x480").
struct ScreenName {
    std::string operator()(const ::testing::TestParamInfo<QSize>& info) const {
        return screenName(info.param);
    }
};

// Names the test of a case of a table and a screen ("cashback_320x480"); cases() gives the table,
// whose entries have a name.
template <auto cases> struct CaseAndScreenName {
    std::string operator()(const ::testing::TestParamInfo<std::tuple<int, QSize>>& info) const {
        return std::string(cases().at(std::get<0>(info.param)).name) + "_" +
               screenName(std::get<1>(info.param));
    }
};

} // namespace support
