#include "HttpServer.h"
#include "RawConnection.h"
#include "RequestFramer.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using sandbox::test::bodyOf;
using sandbox::test::RawConnection;

std::string get(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

class HttpServerTest : public ::testing::Test {
protected:
    void start(sandbox::HttpServer::Limits limits) {
        server = std::make_unique<sandbox::HttpServer>(limits);
        server->Get(R"(/echo/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("echo " + std::string(req.matches[1]), "text/plain");
        });
        server->Post("/body", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("body " + req.body, "text/plain");
        });
        server->Post(R"(/small/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("small " + req.body, "text/plain");
        });
        server->Get("/file", [this](const httplib::Request& req, httplib::Response& res) {
            const int fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
            sandbox::RequestStream::answerFile(req, res,
                                               std::make_shared<const sandbox::OpenFile>(fd),
                                               fileBytes.size(), "application/octet-stream");
        });
        port = server->bindToAnyPort("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running())
            std::this_thread::yield();
    }
    void TearDown() override {
        if (server)
            server->stopServing();
        if (thread.joinable())
            thread.join();
    }

    // Waits (at most 20 s) until the connections hold what `done` accepts.
    template <typename Done> bool waitForHeld(Done done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done(server->heldBytes()) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done(server->heldBytes());
    }

    std::unique_ptr<sandbox::HttpServer> server;
    std::thread thread;
    int port = 0;
    std::string filePath;
    std::string fileBytes;
};

bool answered(const std::string& answer, const std::string& body, const char* status = "200") {
    return answer.rfind(std::string("HTTP/1.1 ") + status, 0) == 0 &&
           answer.size() >= body.size() &&
           answer.compare(answer.size() - body.size(), body.size(), body) == 0;
}

TEST_F(HttpServerTest, QuietConnectionsDoNotHoldTheWorkers) {
    sandbox::HttpServer::Limits limits;
    limits.connections.initialWorkers = 1;
    limits.connections.mostWorkers = 2;
    start(limits);
    // Far more kept-alive connections than workers, each answered once and then quiet.
    std::vector<std::unique_ptr<RawConnection>> quiet;
    for (int i = 0; i < 20; ++i) {
        quiet.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(quiet.back()->send(get("/echo/first")));
        ASSERT_TRUE(answered(quiet.back()->answer(), "echo first")) << i;
    }
    RawConnection fresh(port);
    ASSERT_TRUE(fresh.send(get("/echo/fresh")));
    EXPECT_TRUE(answered(fresh.answer(), "echo fresh"));
    // None of the quiet ones was closed to make room.
    for (auto& c : quiet) {
        ASSERT_TRUE(c->send(get("/echo/again")));
        EXPECT_TRUE(answered(c->answer(), "echo again"));
    }
}

TEST_F(HttpServerTest, KeptAliveConnectionAnswersEveryRequest) {
    start({});
    RawConnection c(port);
    // More requests than stock cpp-httplib allows on one connection; then two sent at once.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(c.send(get("/echo/n" + std::to_string(i))));
        const std::string answer = c.answer();
        EXPECT_TRUE(answered(answer, "echo n" + std::to_string(i))) << answer;
        EXPECT_EQ(answer.find("Connection: close"), std::string::npos) << i;
    }
    ASSERT_TRUE(c.send(get("/echo/one") + get("/echo/two")));
    EXPECT_TRUE(answered(c.answer(), "echo one"));
    EXPECT_TRUE(answered(c.answer(), "echo two"));

    ASSERT_TRUE(c.send("GET /echo/last HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    EXPECT_TRUE(answered(c.answer(), "echo last"));
    EXPECT_TRUE(c.ended());
}

TEST_F(HttpServerTest, StopClosesQuietConnections) {
    start({});
    RawConnection quiet(port);
    ASSERT_TRUE(quiet.send(get("/echo/hello")));
    ASSERT_TRUE(answered(quiet.answer(), "echo hello"));
    RawConnection silent(port); // connected, never sent a byte
    server->stopServing();
    thread.join();
    EXPECT_TRUE(quiet.ended());
    EXPECT_TRUE(silent.ended());
}

// Beyond the most connections, only one nobody uses is closed to make room: not one whose
// request is arriving, and not one whose client asks again and again.
TEST_F(HttpServerTest, OnlyIdleConnectionsAreClosedToMakeRoom) {
    sandbox::HttpServer::Limits limits;
    limits.connections.mostOpen = 2;
    limits.connections.idleAfter = std::chrono::milliseconds(0);
    start(limits);
    RawConnection idle(port);
    ASSERT_TRUE(idle.send(get("/echo/x")));
    ASSERT_TRUE(answered(idle.answer(), "echo x"));
    RawConnection arriving(port);
    ASSERT_TRUE(arriving.send("GET /echo/y HTTP/1.1\r\nHo"));
    // Both wait for their next bytes before the third comes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server->waitingConnectionCount() < 2 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    RawConnection third(port);
    ASSERT_TRUE(third.send(get("/echo/z")));
    EXPECT_TRUE(answered(third.answer(), "echo z"));
    EXPECT_TRUE(idle.ended());
    ASSERT_TRUE(arriving.send("st: x\r\n\r\n"));
    EXPECT_TRUE(answered(arriving.answer(), "echo y"));
}

TEST_F(HttpServerTest, ClientsAskingAgainAndAgainAreNotClosedBeyondTheMost) {
    sandbox::HttpServer::Limits limits;
    limits.connections.mostOpen = 4;
    // However slow the machine, none of them is quiet that long between its requests.
    limits.connections.idleAfter = std::chrono::seconds(30);
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 12; ++i)
        clients.push_back(std::make_unique<RawConnection>(port));
    int failures = 0;
    for (int round = 0; round < 20; ++round) {
        for (auto& c : clients)
            failures += !(c->send(get("/echo/r")) && answered(c->answer(), "echo r"));
    }
    EXPECT_EQ(failures, 0);
}

// A burst of new connections passes the most that may be open before any of them is idle; once
// they are, the idle ones beyond the most are closed, though no new connection comes to make room.
TEST_F(HttpServerTest, TheMostOpenHoldsAfterABurstOfNewConnections) {
    sandbox::HttpServer::Limits limits;
    limits.connections.mostOpen = 8;
    limits.connections.idleAfter = std::chrono::milliseconds(50);
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> burst;
    for (int i = 0; i < 60; ++i)
        burst.push_back(std::make_unique<RawConnection>(port));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server->waitingConnectionCount() > 8 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_LE(server->waitingConnectionCount(), 8u);
    // The oldest went first.
    EXPECT_TRUE(burst.front()->ended());
    ASSERT_TRUE(burst.back()->send(get("/echo/last")));
    EXPECT_TRUE(answered(burst.back()->answer(), "echo last"));
}

// A path may have a body limit of its own, and its refusal an answer of its own.
TEST_F(HttpServerTest, APathRuleLimitsItsBodiesAndAnswersTheirRefusal) {
    sandbox::HttpServer::Limits limits;
    limits.connections.requests.paths.push_back(
        {"/small/", 10, false, "application/json", R"({"refused":"too large"})"});
    start(limits);
    const struct {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"at the limit",
         "POST /small/a HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n0123456789", "200"},
        {"past it", "POST /small/a HTTP/1.1\r\nHost: x\r\nContent-Length: 11\r\n\r\n", "413"},
        {"past it with a query",
         "POST /small/a?b=c HTTP/1.1\r\nHost: x\r\nContent-Length: 11\r\n\r\n", "413"},
        {"chunked past it",
         "POST /small/a HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n012345\r\n"
         "6\r\n012345\r\n",
         "413"},
        {"another path", "POST /body HTTP/1.1\r\nHost: x\r\nContent-Length: 11\r\n\r\n0123456789a",
         "200"},
    };
    for (const auto& c : cases) {
        RawConnection connection(port);
        ASSERT_TRUE(connection.send(c.request)) << c.what;
        const std::string answer = connection.answer();
        EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << c.what;
        if (std::string(c.status) == "413") {
            EXPECT_NE(answer.find("Content-Type: application/json\r\n"), std::string::npos)
                << c.what;
            EXPECT_EQ(bodyOf(answer), R"({"refused":"too large"})") << c.what;
            EXPECT_TRUE(connection.ended()) << c.what;
        }
    }
}

// Hostile or careless requests: each is refused with its status, and the connection closed, so
// nothing after it is read as a request.
TEST_F(HttpServerTest, RequestsBeyondTheLimitsOrFramedTwoWaysAreRefusedAndClosed) {
    start({});
    std::string manyHeaders = "GET /echo/x HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 200; ++i)
        manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
    const struct {
        const char* what;
        std::string request;
        const char* status;
        // Refused before cpp-httplib reads it, the answer says the connection closes; refused
        // by cpp-httplib, the connection closes all the same.
        bool saysClose = true;
    } cases[] = {
        {"a request line without an end", "GET /" + std::string(64 * 1024, 'a'), "414"},
        {"a header line without an end",
         "GET /echo/x HTTP/1.1\r\nX: " + std::string(64 * 1024, 'a'), "431"},
        {"too many headers", manyHeaders + "\r\n", "431"},
        {"two lengths", "POST /body HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         "400"},
        {"chunked and a length",
         "POST /body HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n"
         "1\r\na\r\n0\r\n\r\n",
         "400"},
        {"an unknown coding", "POST /body HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", "501"},
        {"a body in a content coding",
         "POST /body HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\nContent-Length: 3\r\n\r\nabc",
         "415"},
        {"a length past the most", "POST /body HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
         "413"},
        {"a folded header line", "GET /echo/x HTTP/1.1\r\nX: a\r\n b\r\n\r\n", "400"},
        {"an unreadable request line", "BAD\r\n\r\n", "400"},
        {"a method cpp-httplib does not know", "FETCH /echo/x HTTP/1.1\r\nHost: x\r\n\r\n", "400",
         false},
        {"a form cpp-httplib cannot read",
         "POST /body HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\n"
         "Content-Length: 4\r\n\r\nnone",
         "400", false},
    };
    for (const auto& c : cases) {
        RawConnection connection(port);
        // What follows would be answered if the connection were read on.
        ASSERT_TRUE(connection.send(c.request + get("/echo/after"))) << c.what;
        const std::string answer = connection.answer();
        EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << c.what;
        if (c.saysClose) {
            EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what;
        }
        EXPECT_TRUE(connection.ended()) << c.what;
    }
}

// Twenty digits and more are a length past the most, not a request without a body: read as no
// length, the body would be answered as a request of its own.
TEST_F(HttpServerTest, ALengthOfTwentyDigitsIsRefusedAndClosed) {
    start({});
    RawConnection connection(port);
    ASSERT_TRUE(connection.send("POST /body HTTP/1.1\r\nContent-Length: " + std::string(20, '9') +
                                "\r\n\r\n" + get("/echo/after")));
    const std::string answer = connection.answer();
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 413") << answer;
    EXPECT_TRUE(connection.ended());
}

// "100 Continue" is owed once the head is whole, and once: a header line still to come could get
// the request refused.
TEST(RequestFramerTest, ContinueIsOwedOnceTheHeadIsWhole) {
    using State = sandbox::RequestFramer::State;
    const sandbox::RequestFramer::Limits limits;
    sandbox::RequestFramer framer(limits);
    std::string input = "POST /body HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n";
    ASSERT_EQ(framer.frame(input), State::Incomplete);
    EXPECT_FALSE(framer.takeContinue());
    input += "Content-Length: 2\r\n\r\n";
    ASSERT_EQ(framer.frame(input), State::Incomplete);
    EXPECT_TRUE(framer.takeContinue());
    EXPECT_FALSE(framer.takeContinue());
    input += "ok";
    EXPECT_EQ(framer.frame(input), State::Complete);
}

TEST_F(HttpServerTest, PlainAndChunkedBodiesAndManyRangesAreAnswered) {
    start({});
    RawConnection c(port);
    ASSERT_TRUE(c.send("POST /body HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello"));
    EXPECT_TRUE(answered(c.answer(), "body hello"));
    ASSERT_TRUE(c.send("POST /body HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                       "3;x=y\r\nhel\r\n2\r\nlo\r\n0\r\nTrailer: t\r\n\r\n"));
    EXPECT_TRUE(answered(c.answer(), "body hello"));
    // The client that waits for leave to send its body gets it.
    ASSERT_TRUE(c.send(
        "POST /body HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n"));
    EXPECT_EQ(c.answer(), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(c.send("ok"));
    EXPECT_TRUE(answered(c.answer(), "body ok"));

    // Thousands of ranges would answer the content thousands of times: the whole content is
    // answered once instead. One range is answered as asked.
    std::string ranges = "bytes=0-0";
    for (int i = 1; i < 2000; ++i)
        ranges += ",0-" + std::to_string(i % 7);
    ASSERT_TRUE(c.send("GET /echo/whole HTTP/1.1\r\nHost: x\r\nRange: " + ranges + "\r\n\r\n"));
    const std::string whole = c.answer();
    EXPECT_TRUE(answered(whole, "echo whole")) << whole.substr(0, 200);
    EXPECT_EQ(bodyOf(whole), "echo whole");
    ASSERT_TRUE(c.send("GET /echo/part HTTP/1.1\r\nHost: x\r\nRange: bytes=0-3\r\n\r\n"));
    EXPECT_EQ(bodyOf(c.answer()), "echo");
}

// A client sending a byte now and then holds no worker: while two hundred do, new clients are
// answered. The slow requests are long enough to be still arriving when the probes have given up
// (each waits 10 s), so an answer at all is one given while they drip; how soon is measured in
// bench/ (bench_sandbox).
TEST_F(HttpServerTest, SlowClientsDoNotLockOthersOut) {
    start({});
    std::string request = "GET /echo/slow HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 40; ++i)
        request += "X-Drip: " + std::to_string(i) + "\r\n";
    request += "\r\n";
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(slow.back()->send(request.substr(0, 1))) << i;
    }
    std::atomic<bool> done{false};
    size_t sent = 1; // of every slow request, read once the drip has ended
    std::thread drip([&] {
        for (; !done && sent + 1 < request.size(); ++sent) {
            for (auto& c : slow)
                c->send(request.substr(sent, 1));
            for (int i = 0; i < 5 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    for (int i = 0; i < 5; ++i) {
        RawConnection probe(port);
        ASSERT_TRUE(probe.send(get("/echo/probe")));
        EXPECT_TRUE(answered(probe.answer(), "echo probe")) << "probe " << i;
    }
    done = true;
    drip.join();
    // The slow ones were only slow: once whole, each request is answered.
    for (auto& c : slow) {
        ASSERT_TRUE(c->send(request.substr(sent)));
        EXPECT_TRUE(answered(c->answer(), "echo slow"));
    }
}

TEST_F(HttpServerTest, ARequestMustArriveWholeWithinItsTime) {
    sandbox::HttpServer::Limits limits;
    limits.connections.requestTime = std::chrono::milliseconds(300);
    start(limits);
    RawConnection c(port);
    const std::string request = get("/echo/late");
    std::string said;
    // A byte every 50 ms would take two seconds; the connection ends before.
    for (size_t at = 0; at + 1 < request.size(); ++at) {
        if (!c.send(request.substr(at, 1)))
            break;
        pollfd p{c.fd(), POLLIN, 0};
        if (::poll(&p, 1, 50) > 0)
            break;
    }
    const std::string answer = c.answer();
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 408") << answer;
    EXPECT_TRUE(c.ended());
}

// One budget for what all connections hold: a declared body that what is left cannot take is
// refused at its head, with 503 and the connection closed, and so is a chunk that passes it as it
// arrives; the room comes back as the held requests go.
TEST_F(HttpServerTest, ABodyThatWouldPassTheBudgetIsRefused) {
    sandbox::HttpServer::Limits limits;
    limits.connections.mostHeldBytes = 1'000'000;
    start(limits);
    RawConnection holding(port);
    ASSERT_TRUE(holding.send("POST /body HTTP/1.1\r\nHost: x\r\nContent-Length: 700000\r\n\r\n" +
                             std::string(699'999, 'a')));
    ASSERT_TRUE(waitForHeld([](size_t held) { return held >= 700'000; })) << server->heldBytes();

    const std::string body(400'000, 'b');
    const struct {
        const char* what;
        std::string request;
    } cases[] = {
        {"a declared length", "POST /body HTTP/1.1\r\nHost: x\r\nContent-Length: 400000\r\n\r\n"},
        {"a client waiting for leave to send", "POST /body HTTP/1.1\r\nHost: x\r\nExpect: "
                                               "100-continue\r\nContent-Length: 400000\r\n\r\n"},
        {"a chunk as it arrives",
         "POST /body HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n61a80\r\n" + body},
    };
    for (const auto& c : cases) {
        RawConnection connection(port);
        ASSERT_TRUE(connection.send(c.request)) << c.what;
        const std::string answer = connection.answer();
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 503") << c.what;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what;
        EXPECT_TRUE(connection.ended()) << c.what;
    }
    // A request without a body still fits.
    RawConnection small(port);
    ASSERT_TRUE(small.send(get("/echo/small")));
    EXPECT_TRUE(answered(small.answer(), "echo small"));

    ASSERT_TRUE(holding.send("a"));
    EXPECT_TRUE(answered(holding.answer(), "body " + std::string(700'000, 'a')));
    // The answer is counted until all of it has left, a moment after the client has it.
    ASSERT_TRUE(waitForHeld([](size_t held) { return held < 500'000; })) << server->heldBytes();
    RawConnection later(port);
    ASSERT_TRUE(
        later.send("POST /body HTTP/1.1\r\nHost: x\r\nContent-Length: 400000\r\n\r\n" + body));
    EXPECT_TRUE(answered(later.answer(), "body " + body));
    EXPECT_TRUE(waitForHeld([](size_t held) { return held == 0; })) << server->heldBytes();
}

// A head takes no more of the budget than its own bytes, whatever body it declares: heads that
// declare more than the whole budget together, and then send nothing, leave room for a body that
// arrives in pieces.
TEST_F(HttpServerTest, AHeadAloneHoldsOnlyItsOwnBytes) {
    sandbox::HttpServer::Limits limits;
    limits.connections.mostHeldBytes = 1'000'000;
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> heads;
    for (int i = 0; i < 4; ++i) {
        heads.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(heads.back()->send("POST /body HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                                       "Content-Length: 900000\r\n\r\n"));
        EXPECT_EQ(heads.back()->answer(), "HTTP/1.1 100 Continue\r\n\r\n") << i;
    }
    EXPECT_LT(server->heldBytes(), 4'000u);

    const std::string body(300'000, 'p');
    RawConnection pieces(port);
    ASSERT_TRUE(pieces.send("POST /body HTTP/1.1\r\nHost: x\r\nContent-Length: 300000\r\n\r\n"));
    for (size_t at = 0; at < body.size(); at += 100'000) {
        ASSERT_TRUE(waitForHeld([&](size_t held) { return held >= at; }));
        ASSERT_TRUE(pieces.send(body.substr(at, 100'000)));
    }
    EXPECT_TRUE(answered(pieces.answer(), "body " + body));
}

// The header lines kept to hand on are held beside the bytes they came in: both are counted, so
// heads that never end cannot hold more than the budget says.
TEST_F(HttpServerTest, TheHeaderLinesKeptAreCountedBesideTheBytesTheyCameIn) {
    sandbox::HttpServer::Limits limits;
    limits.connections.mostHeldBytes = 1'000'000;
    start(limits);
    std::string head = "POST /body HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 7; ++i)
        head += "X-Long-" + std::to_string(i) + ": " + std::string(7'000, 'h') + "\r\n";
    RawConnection unfinished(port);
    ASSERT_TRUE(unfinished.send(head));
    EXPECT_TRUE(waitForHeld([&](size_t held) { return held >= 2 * head.size() - 200; }))
        << server->heldBytes() << " held for a head of " << head.size();
}

// When the budget runs short, the requests that started later give way, youngest first: the first
// arrives whole instead of all of them holding a part and none finishing.
TEST_F(HttpServerTest, TheEarliestRequestArrivesWholeWhenTheBudgetRunsShort) {
    sandbox::HttpServer::Limits limits;
    limits.connections.mostHeldBytes = 1'000'000;
    start(limits);
    const std::string piece(100'000, 'c');
    const std::string chunk = "186a0\r\n" + piece + "\r\n";
    size_t sent = 0;
    auto send = [&](RawConnection& client, const std::string& bytes) {
        ASSERT_TRUE(client.send(bytes));
        sent += piece.size();
        ASSERT_TRUE(waitForHeld([&](size_t held) { return held >= sent; })) << sent;
    };
    RawConnection first(port), second(port), third(port);
    for (RawConnection* client : {&first, &second, &third})
        send(*client,
             "POST /body HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk);
    // The later two hold most of the budget when the first needs more.
    for (int round = 0; round < 3; ++round) {
        send(second, chunk);
        send(third, chunk);
    }
    std::string whole = piece;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(first.send(chunk));
        whole += piece;
    }
    ASSERT_TRUE(first.send("0\r\n\r\n"));
    EXPECT_TRUE(answered(first.answer(), "body " + whole));
    EXPECT_EQ(third.answer().substr(0, 12), "HTTP/1.1 503");
}

// The framing of a chunked body is cut out as it arrives: what is held is the head, the body
// decoded so far and at most the piece not yet read.
TEST(RequestFramerTest, AChunkedBodyIsHeldOnceWhereItArrives) {
    using State = sandbox::RequestFramer::State;
    const sandbox::RequestFramer::Limits limits;
    sandbox::RequestFramer framer(limits);
    const std::string head = "POST /body HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    std::string sent = head;
    for (int i = 0; i < 2000; ++i)
        sent += "1;note=a-chunk-extension\r\nz\r\n";
    sent += "0\r\n\r\n";
    std::string input;
    State state = State::Incomplete;
    for (size_t at = 0; at < sent.size() && state == State::Incomplete; at += 100) {
        input += sent.substr(at, 100);
        state = framer.frame(input);
        const size_t arrived = std::min(sent.size(), at + 100);
        const auto decoded =
            size_t(std::count(sent.begin() + long(head.size()), sent.begin() + long(arrived), 'z'));
        // At most a size line not yet whole stays beside the body.
        if (state == State::Incomplete) {
            EXPECT_LE(input.size(), head.size() + decoded + 32) << at;
        }
    }
    ASSERT_EQ(state, State::Complete);
    EXPECT_EQ(framer.body(input), std::string(2000, 'z'));
    EXPECT_NE(framer.head().find("Content-Length: 2000\r\n"), std::string::npos);
}

// An answer from a file leaves from the file, whole or as one range.
TEST_F(HttpServerTest, AnAnswerFromAFileIsSentFromIt) {
    filePath = ::testing::TempDir() + "http-server-file";
    for (int i = 0; i < 300'000; ++i)
        fileBytes += char('a' + i % 23);
    std::ofstream(filePath, std::ios::binary) << fileBytes;
    start({});
    RawConnection c(port);
    ASSERT_TRUE(c.send(get("/file")));
    EXPECT_EQ(bodyOf(c.answer()), fileBytes);
    ASSERT_TRUE(c.send("GET /file HTTP/1.1\r\nHost: x\r\nRange: bytes=1000-1999\r\n\r\n"));
    const std::string part = c.answer();
    EXPECT_EQ(part.substr(0, 12), "HTTP/1.1 206") << part.substr(0, 200);
    EXPECT_EQ(bodyOf(part), fileBytes.substr(1000, 1000));
    ASSERT_TRUE(c.send("GET /file HTTP/1.1\r\nHost: x\r\nRange: bytes=-1000\r\n\r\n"));
    EXPECT_EQ(bodyOf(c.answer()), fileBytes.substr(fileBytes.size() - 1000));
    // A range past the end is not satisfiable, and says so.
    ASSERT_TRUE(c.send("GET /file HTTP/1.1\r\nHost: x\r\nRange: bytes=400000-400010\r\n\r\n"));
    const std::string past = c.answer();
    EXPECT_EQ(past.substr(0, 12), "HTTP/1.1 416") << past;
    EXPECT_NE(past.find("Content-Range: bytes */300000"), std::string::npos) << past;
    ASSERT_TRUE(c.send(get("/echo/after")));
    EXPECT_TRUE(answered(c.answer(), "echo after"));
    std::remove(filePath.c_str());
}

// A port one server listens on is not shared with a second: the second cannot bind.
TEST(HttpServerPortTest, ASecondServerCannotTakeTheSamePort) {
    sandbox::HttpServer first;
    const int port = first.bindToAnyPort("127.0.0.1");
    ASSERT_GT(port, 0);
    sandbox::HttpServer second;
    EXPECT_FALSE(second.bindToPort("127.0.0.1", port));
}

TEST(HttpServerStopTest, AStopBeforeTheServerListensStillEndsIt) {
    sandbox::HttpServer server;
    const int port = server.bindToAnyPort("127.0.0.1");
    ASSERT_GT(port, 0);
    server.stopServing();
    // The listening thread gets going only now; it must return rather than serve for ever.
    std::promise<void> returned;
    std::future<void> done = returned.get_future();
    std::thread listening([&] {
        server.listen_after_bind();
        returned.set_value();
    });
    // Twenty seconds is the failsafe; past it the server listens, and a stop now ends it.
    const bool ended = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!ended)
        server.stop();
    listening.join();
    EXPECT_TRUE(ended);
}

} // namespace
