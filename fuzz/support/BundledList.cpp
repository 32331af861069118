#include "support/BundledList.h"

#include "support/Harness.h"

#include <QFile>
#include <QResource>
#include <QtEndian>

// The app's resource bundle, by the name its build gives it. These live outside any namespace,
// as the functions the build generates do.
static void takeAppBundleAway() {
    Q_CLEANUP_RESOURCE(qvb_resources);
}

static void putAppBundleBack() {
    Q_INIT_RESOURCE(qvb_resources);
}

namespace fuzz {

namespace {

void put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// The hash a bundle's lookup compares names by.
quint32 nameHash(const QString& name) {
    quint32 h = 0;
    for (QChar c : name) {
        h = (h << 4) + c.unicode();
        h ^= (h & 0xf0000000) >> 23;
        h &= 0x0fffffff;
    }
    return h;
}

void putName(QByteArray& out, const QString& name) {
    put16(out, quint16(name.size()));
    put32(out, nameHash(name));
    for (QChar c : name)
        put16(out, c.unicode());
}

constexpr quint16 kDirectory = 2;
constexpr quint16 kLanguageC = 1;

} // namespace

QByteArray bundleOf(const QString& name, const QByteArray& xml) {
    const QString file = name + QStringLiteral(".plist");
    QByteArray payload;
    put32(payload, quint32(xml.size()));
    payload.append(xml);
    QByteArray names;
    putName(names, QStringLiteral("plist"));
    const quint32 fileName = quint32(names.size());
    putName(names, file);
    // The root folder, the folder "plist" and its one file, each node 14 bytes.
    QByteArray tree;
    put32(tree, 0);
    put16(tree, kDirectory);
    put32(tree, 1);
    put32(tree, 1);
    put32(tree, 0);
    put16(tree, kDirectory);
    put32(tree, 1);
    put32(tree, 2);
    put32(tree, fileName);
    put16(tree, 0);
    put16(tree, 0); // any territory
    put16(tree, kLanguageC);
    put32(tree, 0);

    constexpr quint32 kHeader = 20;
    QByteArray out("qres");
    put32(out, 1);
    put32(out, kHeader + quint32(payload.size() + names.size()));
    put32(out, kHeader);
    put32(out, kHeader + quint32(payload.size()));
    out += payload + names + tree;
    return out;
}

void withBundledList(const QString& name, const QByteArray& xml, const std::function<void()>& read) {
    const QByteArray bundle = bundleOf(name, xml);
    const auto* bytes = reinterpret_cast<const uchar*>(bundle.constData());
    takeAppBundleAway();
    const bool registered = QResource::registerResource(bytes);
    // The reader must see the input, or the target tests nothing.
    QFile file(QStringLiteral(":/plist/%1.plist").arg(name));
    FUZZ_CHECK(registered && file.open(QIODevice::ReadOnly) && file.readAll() == xml);
    file.close();
    read();
    QResource::unregisterResource(bytes);
    putAppBundleBack();
}

} // namespace fuzz
