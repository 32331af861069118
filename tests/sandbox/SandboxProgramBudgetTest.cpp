// The built sandbox program's one budget for the bytes its connections hold (128 MB), under the
// loads a client could make on purpose: whole uploads at once, heads that never send their
// bodies, chunked uploads at once.
#include "RawConnection.h"
#include "SandboxProgram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using sandbox::test::RawConnection;
using sandbox::test::SandboxProgram;
using sandbox::test::statusOf;
using sandbox::test::uploadBody;
using sandbox::test::uploadHead;

constexpr double kBudget = 128.0 * 1024 * 1024;
// What the worker threads answering such a load take besides the bytes they are given.
constexpr double kThreads = 32.0 * 1024 * 1024;

std::string photoOf(size_t size) {
    std::string photo(size, '\0');
    for (size_t i = 0; i < photo.size(); ++i)
        photo[i] = char(i % 241);
    return photo;
}

// `clients` uploads of `photo` sent at once, each with a token of its own and the same key, whole
// after their head or in chunks of `chunk` bytes; how many were answered with each status (0: no
// answer).
std::map<int, int> uploadAtOnce(SandboxProgram& program, int clients, const std::string& photo,
                                size_t chunk = 0) {
    std::vector<std::string> bodies;
    for (int i = 0; i < clients; ++i)
        bodies.push_back(uploadBody(program.uploadToken(), "same.jpg", photo));
    std::vector<int> statuses(size_t(clients), 0);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            RawConnection c(program.port());
            const std::string& body = bodies[size_t(i)];
            ++ready;
            while (ready < clients)
                std::this_thread::yield();
            if (chunk == 0) {
                c.send(uploadHead(body.size()) + body);
            } else if (c.send(uploadHead(0))) {
                char size[16];
                for (size_t at = 0; at < body.size(); at += chunk) {
                    const std::string piece = body.substr(at, chunk);
                    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                    if (!c.send(size + piece + "\r\n"))
                        break;
                }
                c.send("0\r\n\r\n");
            }
            const std::string answer = c.answer(30000);
            statuses[size_t(i)] = answer.size() >= 12 ? std::stoi(answer.substr(9, 3)) : 0;
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::map<int, int> counts;
    for (int status : statuses)
        ++counts[status];
    return counts;
}

std::string describe(const std::map<int, int>& counts) {
    std::string text;
    for (const auto& [status, count] : counts)
        text += std::to_string(count) + " x " + std::to_string(status) + "  ";
    return text;
}

// Under the sanitizers freed memory is held back on purpose: what the program holds at its peak
// says nothing there.
bool memoryIsPlain() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

// The uploads of uploadAtOnce, on a program of their own: sixteen fit in the budget, so at least
// that many get through; the others are refused, none is left unanswered, and the program's peak
// stays within the budget over what it held at rest.
void expectUploadsAtOnceWithinTheBudget(int clients, const std::string& photo, size_t chunk = 0) {
    SandboxProgram program;
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.get("/images/default.png"));
    const double rest = program.memory("VmRSS");
    const std::map<int, int> counts = uploadAtOnce(program, clients, photo, chunk);
    const double peak = program.memory("VmHWM");
    EXPECT_GE(counts.count(200) ? counts.at(200) : 0, 16) << describe(counts);
    EXPECT_EQ((counts.count(200) ? counts.at(200) : 0) + (counts.count(503) ? counts.at(503) : 0),
              clients)
        << describe(counts);
    if (memoryIsPlain()) {
        EXPECT_LE(peak - rest, kBudget + kThreads) << "MB over the rest: " << (peak - rest) / 1e6;
    }
}

// Each upload is held once, in the request the budget counts: its file part goes to a temporary
// file as it is read, and the store moves that into place. So whole uploads sent at once take no
// more than the budget, and as many as fit in it get through.
TEST(SandboxProgramBudget, WholeUploadsAtOnceStayWithinTheBudget) {
    expectUploadsAtOnceWithinTheBudget(24, photoOf(7'900'000));
}

// A head takes no more of the budget than its own bytes: heads declaring 8 MB bodies that together
// take the whole budget, and then send nothing, leave room for an upload that arrives in pieces.
TEST(SandboxProgramBudget, HeadsWithoutTheirBodiesLeaveRoomForAnUpload) {
    SandboxProgram program;
    ASSERT_TRUE(program.start());
    std::vector<std::unique_ptr<RawConnection>> heads;
    for (int i = 0; i < 16; ++i) {
        heads.push_back(std::make_unique<RawConnection>(program.port()));
        ASSERT_TRUE(heads.back()->send(uploadHead(8 * 1024 * 1024, true))) << i;
        EXPECT_EQ(heads.back()->answer(), "HTTP/1.1 100 Continue\r\n\r\n") << i;
    }
    const std::string photo = photoOf(300 * 1024);
    const std::string body = uploadBody(program.uploadToken(), "beside.jpg", photo);
    RawConnection upload(program.port());
    ASSERT_TRUE(upload.send(uploadHead(body.size(), true)));
    ASSERT_EQ(upload.answer(), "HTTP/1.1 100 Continue\r\n\r\n");
    for (size_t at = 0; at < body.size(); at += 64 * 1024)
        ASSERT_TRUE(upload.send(body.substr(at, 64 * 1024)));
    EXPECT_EQ(statusOf(upload.answer()), "HTTP/1.1 200");
    const auto kept = program.get("/files/beside.jpg");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->body == photo);
}

// Chunked uploads sent at once do not each hold a part of the budget and all starve: the earliest
// get through, as many as fit, and the later ones are refused.
TEST(SandboxProgramBudget, ChunkedUploadsAtOnceLetTheEarliestThrough) {
    expectUploadsAtOnceWithinTheBudget(40, photoOf(7'000'000), 1'000'000);
}

// A declared body that what is left of the budget cannot take is refused before it is sent (a
// client waiting for "100 Continue" is told at once); once a held one is done, one is let in again.
TEST(SandboxProgramBudget, ABodyThatWouldPassTheBudgetGets503) {
    SandboxProgram program;
    ASSERT_TRUE(program.start());
    const std::string body(8'000'000, 'h');
    // Sixteen such bodies, held one byte short of whole, fit in 128 MB; a seventeenth does not.
    std::vector<std::unique_ptr<RawConnection>> holding;
    for (int i = 0; i < 16; ++i) {
        holding.push_back(std::make_unique<RawConnection>(program.port()));
        ASSERT_TRUE(holding.back()->send(uploadHead(body.size(), true))) << i;
        ASSERT_EQ(holding.back()->answer(), "HTTP/1.1 100 Continue\r\n\r\n") << i;
        ASSERT_TRUE(holding.back()->send(body.substr(1))) << i;
    }
    // The held bodies may still be on their way in; a head is refused once they are all there.
    std::string answer;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        RawConnection refused(program.port());
        ASSERT_TRUE(refused.send(uploadHead(body.size(), true)));
        answer = refused.answer();
        if (statusOf(answer) == "HTTP/1.1 503") {
            EXPECT_TRUE(refused.ended());
            break;
        }
        ASSERT_EQ(answer, "HTTP/1.1 100 Continue\r\n\r\n");
    } while (std::chrono::steady_clock::now() < giveUp);
    EXPECT_EQ(statusOf(answer), "HTTP/1.1 503");
    ASSERT_TRUE(holding.front()->send(body.substr(0, 1)));
    EXPECT_EQ(statusOf(holding.front()->answer()), "HTTP/1.1 400"); // no multipart form
    RawConnection later(program.port());
    ASSERT_TRUE(later.send(uploadHead(body.size(), true)));
    EXPECT_EQ(later.answer(), "HTTP/1.1 100 Continue\r\n\r\n");
}

} // namespace
