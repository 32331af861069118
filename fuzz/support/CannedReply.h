#pragma once

#include "support/CannedAnswer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace fuzz {

// A finished exchange as the network would report it, delivered on the next turn of the event
// loop like a real one: status and body, or a transport error.
class CannedReply : public QNetworkReply {
    Q_OBJECT
public:
    CannedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                const CannedAnswer& answer, QObject* parent);
    ~CannedReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

    // Replies made and not finished yet, in the whole process.
    static int pending();

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    void deliver();
    void end();

    CannedAnswer m_answer;
    qint64 m_offset = 0;
    bool m_ended = false;
};

} // namespace fuzz
