/*
 * Answers every request from one table shared by the whole process, so every CannedNetwork the app
 * creates sees the same answers and counts. answer() adds or replaces the answer for a path
 * ending, createRequest() matches the request's path against those endings and wraps the result in
 * a CannedReply, and clearAnswers() empties both answers and counts between inputs.
 */
#include "support/CannedNetwork.h"

#include "support/CannedReply.h"

#include <QHash>
#include <QList>
#include <QNetworkRequest>
#include <QPair>

namespace fuzz {

namespace {

struct Table {
    QList<QPair<QString, CannedAnswer>> answers;
    QHash<QString, int> requests;
};

Table& table() {
    static Table instance;
    return instance;
}

} // namespace

CannedNetwork::CannedNetwork(QObject* parent)
    : QNetworkAccessManager(parent) {}

void CannedNetwork::answer(const QString& pathEnd, const CannedAnswer& answer) {
    for (auto& entry : table().answers) {
        if (entry.first == pathEnd) {
            entry.second = answer;
            return;
        }
    }
    table().answers.append({pathEnd, answer});
}

void CannedNetwork::clearAnswers() {
    table().answers.clear();
    table().requests.clear();
}

int CannedNetwork::requestsTo(const QString& pathEnd) {
    return table().requests.value(pathEnd);
}

QNetworkReply* CannedNetwork::createRequest(Operation operation, const QNetworkRequest& request,
                                            QIODevice* outgoingData) {
    Q_UNUSED(outgoingData);
    const QString path = request.url().path();
    // An unmatched path gets an empty 404 and is not counted in requests.
    CannedAnswer found{404, {}, QNetworkReply::NoError};
    // Endings are tried in the order they were first added: with "login" and "user/login" both
    // set, "/api/user/login" takes whichever came first.
    for (const auto& entry : std::as_const(table().answers)) {
        if (path.endsWith(entry.first)) {
            found = entry.second;
            ++table().requests[entry.first];
            break;
        }
    }
    return new CannedReply(operation, request, found, this);
}

} // namespace fuzz
