#pragma once

#include <QSize>

namespace wallet {

// The phone screen's size in points: the key window's, else the default window size. The
// wallet's layout formulas are given in terms of it.
QSize screenSize();

} // namespace wallet
