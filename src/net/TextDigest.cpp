/*
 * Turns text into a 32-digit upper-case MD5 hex string; passwordDigest appends the application
 * setting passwordSalt to the password before hashing.
 */
#include "net/TextDigest.h"

#include "kit/screens/Application.h"

#include <QCryptographicHash>

QString md5_32(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // Hashing stops at the first zero byte, so "a\0b" hashes as "a".
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex())
        .toUpper();
}

QString passwordDigest(const QString& password) {
    return md5_32(password + kit::Application::setting(QStringLiteral("passwordSalt")));
}
