/*
 * Each byte comes from the system random generator, and the result has two hex characters per
 * byte.
 */
#include "RandomToken.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace sandbox {

QString RandomToken::hex(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    for (auto& b : raw)
        b = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

} // namespace sandbox
