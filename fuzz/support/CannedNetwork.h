#pragma once

#include "support/CannedAnswer.h"

#include <QNetworkAccessManager>
#include <QString>

namespace fuzz {

// A network without sockets: every request is answered by the answer set for the end of its
// path (the API paths, the route service), else by a bare 404 (pictures, web pages). The answers
// are shared by every manager the app makes.
class CannedNetwork : public QNetworkAccessManager {
    Q_OBJECT
public:
    explicit CannedNetwork(QObject* parent = nullptr);

    static void answer(const QString& pathEnd, const CannedAnswer& answer);
    static void clearAnswers();
    // Requests to paths ending with pathEnd since the answers were last cleared.
    static int requestsTo(const QString& pathEnd);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};

} // namespace fuzz
