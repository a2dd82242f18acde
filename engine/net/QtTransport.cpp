/*
 * Runs each HTTP call on one shared QNetworkAccessManager and wraps the reply in an exchange
 * object that ends it once. PostForm, Get and Download build a request, start it and return the
 * exchange at once. After that either the reply's finished signal or the exchange's own timer
 * arrives first, and that one cuts the tie to the reply and passes a Reply to the caller's
 * handler. Destroying the exchange earlier takes the same cutting step but calls no handler.
 */
#include "engine/net/QtTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace omb::net {

namespace {

// Manual for both attributes bypasses the manager's cookie jar. By default Qt would store cookies
// from one reply and send them with later requests.
QNetworkRequest MakeRequest(const std::string& url) {
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

// Sorts a finished reply into the four outcomes.
Reply Judge(QNetworkReply& reply) {
    Reply out;
    // The attribute is invalid when no status line came, which leaves httpStatus at 0 and sends
    // the decision to the second half.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.httpStatus = status.isValid() ? status.toInt() : 0;
    const QNetworkReply::NetworkError error = reply.error();
    out.body = reply.readAll();
    // The status is judged before Qt's error code because Qt also reports an error for statuses
    // such as 404. A 404 therefore becomes a ProtocolError with "HTTP 404 Not Found", and its body
    // is kept.
    if (out.httpStatus != 0) {
        if (out.httpStatus < 200 || out.httpStatus >= 300) {
            out.outcome = Outcome::ProtocolError;
            const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            out.error = "HTTP " + std::to_string(out.httpStatus) + (reason.isEmpty() ? "" : " " + reason.toStdString());
        } else if (error != QNetworkReply::NoError) {
            // The status line came but the body did not arrive whole.
            out.outcome = Outcome::DataProcessingError;
            out.error = reply.errorString().toStdString();
        } else {
            out.outcome = Outcome::Success;
        }
        return out;
    }
    if (error == QNetworkReply::NoError) {
        out.outcome = Outcome::Success;  // a scheme without status lines (file:, data:)
    } else if (error == QNetworkReply::ProtocolFailure) {
        out.outcome = Outcome::DataProcessingError;  // the server spoke, but not HTTP we could read
        out.error = reply.errorString().toStdString();
    } else {
        out.outcome = Outcome::ConnectionError;
        out.error = reply.errorString().toStdString();
    }
    return out;
}

class QtExchange final : public Exchange {
public:
    QtExchange(QNetworkReply* reply, std::optional<double> timeLimitSeconds, ProgressHandler progress,
               ReplyHandler done)
        : reply_(reply), progress_(std::move(progress)), done_(std::move(done)) {
        // The reply is the context object, so the connection goes away together with it.
        QObject::connect(reply, &QNetworkReply::finished, reply, [this] { OnFinished(); });
        if (progress_) {
            QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                             [this](qint64 received, qint64 total) {
                                 // A copy: the handler may destroy this exchange, and with it progress_.
                                 const ProgressHandler handler = progress_;
                                 if (handler) handler(received, total);
                             });
        }
        if (timeLimitSeconds) {
            // A negative limit counts as zero and fires on a coming turn of the event loop, not
            // inside this constructor.
            const double seconds = std::max(0.0, *timeLimitSeconds);
            timer_.setSingleShot(true);
            timer_.setTimerType(Qt::PreciseTimer);
            QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, seconds] { OnTimeLimit(seconds); });
            // Rounds up so the timer does not fire early: 0.0015 s becomes 2 ms. The cap of 2.0e9
            // ms keeps the value inside a 32-bit int.
            timer_.start(static_cast<int>(std::min(std::ceil(seconds * 1000.0), 2.0e9)));
        }
    }

    ~QtExchange() override { Release(); }

    bool Done() const override { return finished_; }

private:
    // Cuts every tie to the reply before aborting it, since abort() emits finished at once.
    void Release() {
        // Without this the time limit could still fire after the reply had finished and end the
        // exchange a second time.
        timer_.stop();
        if (QNetworkReply* reply = reply_.data()) {
            // Cleared first, so a second Release, such as the destructor's after a normal finish,
            // finds no reply and does nothing.
            reply_.clear();
            QObject::disconnect(reply, nullptr, nullptr, nullptr);
            if (reply->isRunning()) reply->abort();
            // Release can run inside the reply's own finished signal, where deleting the sender
            // directly would pull it from under Qt.
            reply->deleteLater();
        }
    }

    void OnFinished() {
        QNetworkReply* reply = reply_.data();
        if (!reply) return;
        // Judged before Release, while the reply still holds its body and attributes.
        Reply result = Judge(*reply);
        Release();
        Finish(std::move(result));
    }

    void OnTimeLimit(double seconds) {
        Release();
        // Status 0 and an empty body stay as they are, even if part of the answer had already
        // arrived.
        Reply result;
        result.outcome = Outcome::ConnectionError;
        result.error = TimeLimitError(seconds);
        Finish(std::move(result));
    }

    void Finish(Reply result) {
        // Set before the handler runs, so Done() is already true inside it.
        finished_ = true;
        progress_ = nullptr;
        // The handler may destroy this exchange: nothing of `this` is touched after the call.
        ReplyHandler done = std::move(done_);
        if (done) done(std::move(result));
    }

    // Becomes null by itself if the reply is deleted elsewhere, for instance with the manager that
    // is its parent.
    QPointer<QNetworkReply> reply_;
    QTimer timer_;
    ProgressHandler progress_;
    ReplyHandler done_;
    bool finished_ = false;
};

}  // namespace

QtTransport::QtTransport() : manager_(std::make_unique<QNetworkAccessManager>()) {}

// Defined here, where QNetworkAccessManager is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
QtTransport::~QtTransport() = default;

std::unique_ptr<Exchange> QtTransport::PostForm(const std::string& url, Form form,
                                                std::optional<double> timeLimitSeconds, ReplyHandler done) {
    QNetworkRequest request = MakeRequest(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    const std::string body = EncodeForm(form);
    // The QByteArray copies the text, so the request does not depend on the local string after
    // this call returns.
    QNetworkReply* reply = manager_->post(request, QByteArray(body.data(), static_cast<qsizetype>(body.size())));
    return std::make_unique<QtExchange>(reply, timeLimitSeconds, nullptr, std::move(done));
}

std::unique_ptr<Exchange> QtTransport::Get(const std::string& url, std::optional<double> timeLimitSeconds,
                                           ReplyHandler done) {
    QNetworkReply* reply = manager_->get(MakeRequest(url));
    return std::make_unique<QtExchange>(reply, timeLimitSeconds, nullptr, std::move(done));
}

std::unique_ptr<Exchange> QtTransport::Download(const std::string& url, ProgressHandler progress,
                                                ReplyHandler done) {
    QNetworkReply* reply = manager_->get(MakeRequest(url));
    // No time limit is set, so a download runs until it finishes, fails or is abandoned.
    return std::make_unique<QtExchange>(reply, std::nullopt, std::move(progress), std::move(done));
}

}  // namespace omb::net
