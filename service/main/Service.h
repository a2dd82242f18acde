#pragma once
// The running service: the HTTP front end, a pool of workers that each own one database
// connection and run the operations, and a background thread that writes buffered positions
// and sends queued mail.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "service/http/HttpServer.h"
#include "service/main/Mailer.h"
#include "service/main/OrganiserPage.h"
#include "service/main/RateLimits.h"
#include "service/store/PositionBuffer.h"
#include "service/store/StoreFactory.h"

namespace omb::service {

struct ServiceOptions {
    HttpOptions http;
    StoreAddress database;
    StoreOptions store;
    unsigned workers = 4;
    std::size_t queueLimit = 20000;  // requests waiting for a worker; beyond it, "busy"
    unsigned drainSeconds = 20;      // how long SIGTERM waits for requests in flight
    bool logRequests = false;        // one line per request (debug level)
    unsigned positionFlushMillis = 2000;
    MailerOptions mail;
    OrganiserOptions organiser;
    RateLimitOptions limits;
    // Serve the state poll from a copy of the play's state kept in memory (SQLite only: with
    // PostgreSQL other processes write too, and every poll reads the database).
    bool stateCopy = true;
    // Load balancers whose X-Forwarded-For names the client (its last entry) for the limits.
    std::vector<std::string> trustedProxies;
};

class Service final : public RequestSink {
public:
    Service(ServiceOptions options, Log& log, const Clock& clock);
    ~Service() override;

    // Opens the database (applying migrations), starts the workers and starts listening.
    bool Start(std::string& error);
    std::uint16_t Port() const { return http_ ? http_->Port() : 0; }
    // Stops taking connections, answers what was received (up to drainSeconds), then stops.
    void Drain();

    void Handle(HttpRequest request, std::function<void(HttpResponse)> complete) override;

private:
    struct Job {
        HttpRequest request;
        std::function<void(HttpResponse)> complete;
    };
    void Work(std::unique_ptr<SqlStore> store);
    void Background(std::unique_ptr<SqlStore> store);
    HttpResponse Run(HttpRequest& request, SqlStore& store);
    std::string ClientAddress(const HttpRequest& request) const;
    void StopThreads();

    ServiceOptions options_;
    Log& log_;
    const Clock& clock_;
    PositionBuffer positions_;
    RateLimits limits_;
    std::unique_ptr<SharedChanges> sharedChanges_;  // outlives the copy that uses it
    std::unique_ptr<StateCache> stateCopy_;
    std::unique_ptr<HttpServer> http_;
    std::vector<std::thread> workers_;
    std::thread background_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable backgroundWake_;
    std::deque<Job> queue_;
    int idleWorkers_ = 0;
    bool stopping_ = false;
    bool backgroundStopping_ = false;
};

}  // namespace omb::service
