#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace fuzz {

// Runs read while the bundled property list ":/plist/NAME.plist" holds xml instead of the app's
// own, so that a reader which only knows its bundled list (kit::PropertyList::named) reads the
// input through the very path the app takes. The app's bundle is taken away for that time and
// put back after; nothing else of it can be read meanwhile.
void withBundledList(const QString& name, const QByteArray& xml, const std::function<void()>& read);

// The binary resource bundle (as rcc --binary writes it, format 1, uncompressed) holding xml as
// plist/NAME.plist.
QByteArray bundleOf(const QString& name, const QByteArray& xml);

} // namespace fuzz
