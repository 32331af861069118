#include "support/ApiPeerReady.h"

#include "support/ApiPeer.h"
#include "support/Harness.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace support {

void waitUntilServing(ApiPeer& peer) {
    // A connection waits in the backlog until the accept loop takes it, so an answer proves it.
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(peer.url(QStringLiteral("__ready"))));
    request.setRawHeader("Connection", "close");
    QNetworkReply* reply = manager.get(request);
    waitFor([reply] { return reply->isFinished(); });
    delete reply;
    peer.clearRequests();
}

} // namespace support
