#pragma once

#include <QString>

// MD5 of the text's UTF-8 bytes (up to the first zero byte), 32 upper-case hexadecimal digits.
QString md5_32(const QString& text);
// What every password is sent as: md5_32 of the password followed by the configured salt.
QString passwordDigest(const QString& password);
