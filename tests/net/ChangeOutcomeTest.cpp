/*
 * Checks ChangeOutcome::isUnknown on failed state-changing requests. It is true for a connection
 * dropped mid-body, a timeout and an answer too large to read. It is false for a 500 or 404 answer
 * and for a refused connection.
 */
#include "NetFixture.h"

#include "net/ChangeOutcome.h"

#include <QTcpServer>

namespace {

// A failure leaves a change's outcome unknown only when the request may have reached the server
// and no answer came back that said otherwise.
TEST_F(NetTest, OnlyAFailureWithoutAnAnswerLeavesAChangeUnknown) {
    kit::HttpTransport::setDefaultTimeoutInterval(0.3);
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // The port was listened on and then closed, so a connection to it is refused.
    const QString closed = QStringLiteral("http://127.0.0.1:%1/x").arg(probe.serverPort());
    probe.close();
    peer->on("drop", answer(200, "{\"code\":", 0, true));
    peer->on("slow", answer(200, "{}", -1));
    peer->on("busy", answer(500, "boom"));
    peer->on("gone", answer(404, "no such path"));
    struct Case {
        QString path;
        bool unknown;
    };
    for (const Case& c : {Case{"drop", true}, Case{"slow", true}, Case{"busy", false},
                          Case{"gone", false}, Case{closed, false}}) {
        SCOPED_TRACE(c.path.toStdString());
        const auto outcome = request("POST", c.path);
        ASSERT_EQ(outcome->failures, 1);
        EXPECT_EQ(ChangeOutcome::isUnknown(*outcome->error), c.unknown)
            << outcome->error->description().toStdString();
        // Lets each case's failure toast close before the next case runs.
        advance(1.5);
    }
}

TEST(ChangeOutcomeTest, AnAnswerTooLargeToReadLeavesAChangeUnknown) {
    kit::HttpError error;
    error.code = kit::HttpError::ResponseTooLarge;
    error.statusCode = 200;
    EXPECT_TRUE(ChangeOutcome::isUnknown(error));
}

} // namespace
