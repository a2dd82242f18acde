/*
 * Accepts connections on a loopback port, gathers each socket's bytes until a whole request is
 * there, records it, and then picks an answer by its path. Accept, TryAnswer and Answer run in
 * that order from Qt signals, so nothing happens unless the test's thread runs an event loop. A
 * request is recorded before its answer is written, so a test that has seen a reply can already
 * find the request in the list. Slow answers come from timers bound to the socket and end with it.
 */
#pragma once
// A tiny HTTP/1.1 server on a free loopback port, in the test's own event loop. Each path has a
// canned behaviour, so one server shows every outcome a client must tell apart.

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

namespace omb::test {

class LocalHttpServer {
public:
    struct Request {
        QByteArray method, path, body;
        std::map<QByteArray, QByteArray> headers;  // names in lower case
    };

    LocalHttpServer() {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
        // Port 0 lets the system pick a free port, so test runs side by side do not clash; Url
        // reads the chosen port back.
        server_.listen(QHostAddress::LocalHost, 0);
    }

    bool Listening() const { return server_.isListening(); }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }
    const std::vector<Request>& Requests() const { return requests_; }

    static constexpr int kBigSize = 512 * 1024;

private:
    void Accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // A request may arrive over several readyRead signals, so each socket has its own
            // buffer, freed when the socket disconnects.
            auto* buffer = new QByteArray;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                delete buffer;
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                TryAnswer(socket, *buffer);
            });
        }
    }

    void TryAnswer(QTcpSocket* socket, QByteArray& buffer) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        Request request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Splitting at '\n' leaves a '\r' on the line, which trimmed() takes off. Lower-case
            // keys make the content-length lookup below work however the client spells it.
            if (colon > 0) request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const qsizetype length = request.headers.count("content-length") ? request.headers["content-length"].toLongLong() : 0;
        // The 4 is the blank line that ends the headers. With end = 100 and a length of 20 nothing
        // is recorded before 124 bytes are there; the next readyRead parses again from the start.
        if (buffer.size() < end + 4 + length) return;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        requests_.push_back(request);
        Answer(socket, request);
    }

    static QByteArray Head(int status, const char* reason, qsizetype length) {
        return "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\nContent-Type: text/plain\r\n" +
               "Content-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
    }

    void Answer(QTcpSocket* socket, const Request& request) {
        const QByteArray& path = request.path;
        if (path == "/ok") {
            // The length counts bytes, not characters: ñ takes two in UTF-8, so these 6 characters
            // are announced as 7.
            const QByteArray body = "hola ñ";
            socket->write(Head(200, "OK", body.size()) + body);
        } else if (path == "/echo") {
            socket->write(Head(200, "OK", request.body.size()) + request.body);
        } else if (path == "/empty") {
            socket->write(Head(200, "OK", 0));
        } else if (path == "/fail") {
            socket->write(Head(500, "Internal Server Error", 5) + "Error");
        } else if (path == "/missing") {
            socket->write(Head(404, "Not Found", 0));
        } else if (path == "/truncated") {
            // Promises 100 bytes and sends 10, then hangs up, so the client sees a good status
            // followed by a body that breaks off.
            socket->write(Head(200, "OK", 100) + "only ten b");
            socket->flush();
            socket->disconnectFromHost();
        } else if (path == "/late") {
            // Answers after 300 ms (if the client is still there).
            QPointer<QTcpSocket> alive(socket);
            QTimer::singleShot(300, socket, [alive] {
                if (alive) alive->write(Head(200, "OK", 4) + "late");
            });
        } else if (path == "/big") {
            SendInChunks(socket, std::make_shared<qsizetype>(0));
        }
        // "/silent" and anything else: no answer at all.
    }

    // Headers first, then the body in pieces 150 ms apart: Qt reports progress at most every 100 ms,
    // and a loaded machine must still see several reports.
    static void SendInChunks(QTcpSocket* socket, std::shared_ptr<qsizetype> sent) {
        // 512 KiB in pieces of 64 KiB makes 8 writes with 7 pauses of 150 ms, a little over a
        // second in all. The shared counter carries the position from one timer to the next.
        constexpr qsizetype kChunk = 64 * 1024;
        if (*sent == 0) socket->write(Head(200, "OK", kBigSize));
        const qsizetype n = std::min<qsizetype>(kChunk, kBigSize - *sent);
        socket->write(QByteArray(n, 'b'));
        *sent += n;
        if (*sent < kBigSize) {
            QPointer<QTcpSocket> alive(socket);
            QTimer::singleShot(150, socket, [alive, sent] {
                if (alive) SendInChunks(alive, sent);
            });
        }
    }

    QTcpServer server_;
    std::vector<Request> requests_;
};

}  // namespace omb::test
