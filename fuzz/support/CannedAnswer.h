#pragma once

#include <QByteArray>
#include <QNetworkReply>

namespace fuzz {

// What the stand-in network answers to one request: an HTTP status and its body, or, when error
// is set, a transport failure (a timeout, a refused or dropped connection) with no status.
struct CannedAnswer {
    int status = 200;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

} // namespace fuzz
