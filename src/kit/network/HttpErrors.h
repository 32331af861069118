#pragma once

#include "kit/network/HttpTransport.h"

namespace kit {

// Set on a reply refused for its size: it then reports ResponseTooLarge and keeps no body.
inline constexpr char kResponseTooLargeProperty[] = "kitResponseTooLarge";

// A finished reply's body as it arrived; none of a reply refused for its size.
QByteArray bodyWithinLimit(QNetworkReply* reply);

// An error of the transport's domain.
HttpError makeHttpError(int code, const QString& description, const QByteArray& body, int status);

} // namespace kit
