#pragma once
// A read-only static file server on a free loopback port, in the test's own Qt event loop: GET of
// a plain file name of one folder ("/configuracion.ombpack"); anything else is 404. It stands in
// for the package host the demo seed's addresses point at.

#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

namespace omb::test {

class StaticFiles : public QObject {
public:
    explicit StaticFiles(QString folder);
    ~StaticFiles() override;

    bool Listen();
    quint16 port() const;
    QString base() const;  // "http://127.0.0.1:PORT"
    // The paths asked for, in order.
    const QStringList& requests() const { return requests_; }

private:
    void Serve(QTcpSocket& socket);

    QString folder_;
    QTcpServer* server_;
    QStringList requests_;
};

}  // namespace omb::test
