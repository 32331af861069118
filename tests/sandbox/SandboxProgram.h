#pragma once

#include "SandboxCalls.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <httplib.h>

#include <functional>
#include <string>

namespace sandbox::test {

// The built sandbox program on a free port, its data in a folder of its own, stopped at the end
// of the test.
class SandboxProgram {
public:
    ~SandboxProgram() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000))
                m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // Starts it on a free port and waits for it to listen; `inChild` runs in the child before the
    // program.
    bool start(const QStringList& args = {}, std::function<void()> inChild = {}) {
        m_process.setProgram(QStringLiteral(QVB_SANDBOX_PROGRAM));
        m_process.setArguments(
            QStringList{"--port", "0", "--data", m_data.path(), "--quit-after", "300"} + args);
        if (inChild)
            m_process.setChildProcessModifier(inChild);
        m_process.start();
        const QRegularExpression listening(QStringLiteral("listening on http://[^:]*:(\\d+)/"));
        QRegularExpressionMatch match;
        while (!(match = listening.match(QString::fromUtf8(m_out))).hasMatch()) {
            if (!m_process.waitForReadyRead(15000))
                return false;
            m_out += m_process.readAllStandardOutput();
        }
        m_port = match.captured(1).toInt();
        // Its log is not read from here on: dropped, so that it never blocks.
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.closeReadChannel(QProcess::StandardOutput);
        return true;
    }

    QProcess& process() { return m_process; }
    int port() const { return m_port; }

    // A fresh upload token; empty when none was given.
    std::string uploadToken() { return sandbox::test::uploadToken(m_port); }

    // The status of an upload of `bytes` as `key`, with a fresh upload token; 0: no answer.
    int upload(const std::string& key, const std::string& bytes) {
        const std::string token = uploadToken();
        if (token.empty())
            return 0;
        httplib::Client client("127.0.0.1", m_port);
        client.set_read_timeout(10, 0);
        const auto res = client.Post(
            "/upload", httplib::MultipartFormDataItems{{"token", token, "", ""},
                                                       {"key", key, "", ""},
                                                       {"file", bytes, "photo.jpg", "image/jpeg"}});
        return res ? res->status : 0;
    }

    httplib::Result get(const std::string& path) {
        httplib::Client client("127.0.0.1", m_port);
        client.set_read_timeout(10, 0);
        return client.Get(path.c_str());
    }

    // A figure of its memory from /proc, in bytes: "VmRSS" now, "VmHWM" the most so far; -1 when
    // it cannot be read.
    double memory(const char* figure) const {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(figure) + QStringLiteral(":\\s+(\\d+) kB"))
                .match(QString::fromLatin1(status.readAll()));
        return m.hasMatch() ? m.captured(1).toDouble() * 1024 : -1;
    }

private:
    QTemporaryDir m_data;
    QProcess m_process;
    QByteArray m_out;
    int m_port = 0;
};

// The body of a multipart upload of `bytes` as `key`, its parts divided by "b".
inline std::string uploadBody(const std::string& token, const std::string& key,
                              const std::string& bytes) {
    return "--b\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + token +
           "\r\n--b\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\n" + key +
           "\r\n--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"photo.jpg\"\r\n"
           "Content-Type: image/jpeg\r\n\r\n" +
           bytes + "\r\n--b--\r\n";
}

// The head of an upload with a body of `length` bytes, or chunked when `length` is 0; its client
// waits for leave to send the body when `askFirst` is set.
inline std::string uploadHead(size_t length, bool askFirst = false) {
    return "POST /upload HTTP/1.1\r\nHost: a\r\nContent-Type: multipart/form-data; boundary=b\r\n" +
           std::string(askFirst ? "Expect: 100-continue\r\n" : "") +
           (length > 0 ? "Content-Length: " + std::to_string(length)
                       : std::string("Transfer-Encoding: chunked")) +
           "\r\n\r\n";
}

} // namespace sandbox::test
