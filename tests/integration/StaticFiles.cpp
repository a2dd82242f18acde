/*
 * Answers HTTP requests from one folder, driven by Qt signals. Each connection's readyRead leads
 * to Serve, which may run several times for one request, so the bytes read so far and the answered
 * flag are kept as properties on the socket. Listen has to succeed before port and base give a
 * usable address.
 */
#include "tests/integration/StaticFiles.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace omb::test {

namespace {
// Checked only while the blank line is missing, so a head that never ends is cut off.
constexpr qsizetype kMaxRequest = 8192;

QByteArray Response(int status, const QByteArray& reason, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reason +
           "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}
}  // namespace

StaticFiles::StaticFiles(QString folder) : folder_(std::move(folder)), server_(new QTcpServer(this)) {
    QObject::connect(server_, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(*socket); });
        }
    });
}

StaticFiles::~StaticFiles() = default;

bool StaticFiles::Listen() {
    // Port 0 lets the system pick a free one, which port() then reports.
    return server_->listen(QHostAddress::LocalHost, 0);
}

quint16 StaticFiles::port() const {
    return server_->serverPort();
}

QString StaticFiles::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void StaticFiles::Serve(QTcpSocket& socket) {
    // The request is read whole before answering; one request per connection.
    if (socket.property("answered").toBool()) return;
    QByteArray head = socket.property("head").toByteArray() + socket.readAll();
    if (!head.contains("\r\n\r\n")) {
        if (head.size() > kMaxRequest)
            socket.abort();
        else
            socket.setProperty("head", head);
        return;
    }
    socket.setProperty("answered", true);
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    QByteArray reply;
    if (words.size() != 3 || words[0] != "GET") {
        reply = Response(405, "Method Not Allowed", {});
    } else {
        const QString path = QString::fromUtf8(words[1]);
        // Noted before the name check, so paths answered 404 are listed too, but not requests
        // answered 405.
        requests_ << path;
        // Only plain names of files right in the folder.
        const QRegularExpression kName(QStringLiteral(R"(^/[A-Za-z0-9_-][A-Za-z0-9_.-]*$)"));
        QFile file(QDir(folder_).filePath(path.mid(1)));
        // "/a/b" fails the pattern and "/a..b" only the second test; open comes last, so neither
        // is opened.
        if (kName.match(path).hasMatch() && !path.contains(QStringLiteral("..")) && file.open(QIODevice::ReadOnly))
            reply = Response(200, "OK", file.readAll());
        else
            reply = Response(404, "Not Found", {});
    }
    socket.write(reply);
    // Pending bytes are still sent before the close, and disconnected then frees the socket.
    socket.disconnectFromHost();
}

}  // namespace omb::test
