/*
 * Answers requests on worker threads fed by one queue, with a shortcut for state polls and a
 * background thread for positions and mail. Handle answers a poll from stateCopy_ or queues a Job;
 * Work takes it, Run makes the reply and the job's callback delivers it. mutex_ guards the queue,
 * the idle count and both stop flags. Start opens the database connections before any thread runs,
 * and StopThreads ends the workers before the background thread.
 */
#include "service/main/Service.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "protocol/Replies.h"
#include "service/ops/Operations.h"
#include "service/ops/Text.h"
#include "service/store/NameKey.h"
#include "service/store/migrations/Migrations.h"

namespace omb::service {

namespace {

std::string Millis(std::chrono::steady_clock::duration d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f ms", std::chrono::duration<double, std::milli>(d).count());
    return buffer;
}

// What the per-name limit of an operation counts: the account a sign-in names, the mail address
// a tutorial booking writes to.
std::string LimitedName(const Form& form, std::string_view operation) {
    namespace op = protocol::op;
    namespace field = protocol::field;
    if (operation == op::kLogin) return NameKey(form.Get(field::kUsuario));
    if (operation == op::kLoginPorID) return std::string(form.Get(field::kIdUsuario));
    if (operation == op::kCrearPartidaTutorial) {
        std::string mail(form.Get(field::kEmail));
        // Spellings that differ only in case share one bucket. The cast matters because tolower is
        // undefined for negative char values.
        for (char& c : mail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto first = mail.find_first_not_of(" \t");
        const auto last = mail.find_last_not_of(" \t");
        // A blank address gives an empty name, and RateLimits::Allow then counts the client
        // address alone.
        return first == std::string::npos ? std::string() : mail.substr(first, last - first + 1);
    }
    return {};
}

}  // namespace

// The header counts only when the connection itself comes from a listed proxy, since a client can
// send any header it likes. From "a, b" the result is "b". A blank entry or one over 64 characters
// falls back to the peer, which also bounds the length of the limit key.
std::string Service::ClientAddress(const HttpRequest& request) const {
    const auto& proxies = options_.trustedProxies;
    if (request.forwardedFor.empty() || std::find(proxies.begin(), proxies.end(), request.peer) == proxies.end())
        return request.peer;
    std::string_view list(request.forwardedFor);
    const auto comma = list.rfind(',');
    std::string_view last = comma == std::string_view::npos ? list : list.substr(comma + 1);
    while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
    while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
    return last.empty() || last.size() > 64 ? request.peer : std::string(last);
}

// The log and the clock are kept by reference and used by the threads, so both must outlive the
// service.
Service::Service(ServiceOptions options, Log& log, const Clock& clock)
    : options_(std::move(options)), log_(log), clock_(clock), limits_(options_.limits) {}

// Also runs after Drain or a failed Start: http_ is then null and StopThreads finds no thread left
// to join.
Service::~Service() {
    StopThreads();  // first: every suspended connection is answered before the server stops
    if (http_) http_->Stop();
}

bool Service::Start(std::string& error) {
    // Without at least one worker, queued requests would never be answered.
    const unsigned workers = options_.workers == 0 ? 1 : options_.workers;
    std::vector<std::unique_ptr<SqlStore>> stores;
    try {
        auto first = OpenStore(options_.database, options_.store);
        // The schema is brought up to date on the first connection before the others are opened.
        const int applied = ApplyMigrations(first->connection(), NowSeconds(clock_));
        if (applied > 0) log_.Info("database schema: " + std::to_string(applied) + " migrations applied");
        stores.push_back(std::move(first));
        // Makes one connection more than there are workers: 4 workers give 5 stores, with the
        // first kept for the background thread.
        for (unsigned i = 0; i < workers; ++i) stores.push_back(OpenStore(options_.database, options_.store));
    } catch (const StoreError& e) {
        error = e.what();
        return false;
    }
    // Otherwise stateCopy_ stays null and Handle sends polls through the queue like other
    // requests.
    if (options_.stateCopy && options_.database.kind == StoreAddress::Kind::Sqlite) {
        // Beside the database file: every process that opens it meets the others' writes there.
        sharedChanges_ = SharedChanges::Open(options_.database.target + "-changes", error);
        if (!sharedChanges_) return false;
        stateCopy_ = std::make_unique<StateCache>(50000, sharedChanges_.get());
        for (auto& store : stores) store->UseStateCache(stateCopy_.get());
    }
    background_ = std::thread(&Service::Background, this, std::move(stores.front()));
    for (unsigned i = 1; i <= workers; ++i) {
        // Set before the thread takes over the store. Index 0 was moved to the background thread
        // above, so workers count from 1.
        stores[i]->BufferPositionsIn(&positions_);
        workers_.emplace_back(&Service::Work, this, std::move(stores[i]));
    }
    // Comes last: once the server listens, Handle may run on its thread and needs the workers and
    // the copy in place.
    http_ = std::make_unique<HttpServer>(options_.http, *this, log_);
    if (!http_->Start(error)) {
        http_.reset();
        StopThreads();
        return false;
    }
    return true;
}

void Service::Handle(HttpRequest request, std::function<void(HttpResponse)> complete) {
    // A poll the copy holds is answered here, on the I/O thread: no hand-off, no database.
    if (stateCopy_ && request.kind == HttpRequest::Kind::Form &&
        request.body.find(protocol::op::kGetInfoJuego) != std::string::npos) {
        const auto started = std::chrono::steady_clock::now();
        // The text search above may match anywhere in the body, so the parsed form decides. If it
        // does not parse, or the copy has no answer, the request goes on to the queue and is
        // parsed again in Run.
        Form form;
        std::string problem;
        if (ParseForm(request.body, form, problem)) {
            if (auto reply = PollFromCopy(form, *stateCopy_, positions_, clock_)) {
                if (options_.logRequests)
                    log_.Info("request GetInfoJuego " + std::to_string(reply->status) + " " +
                              std::to_string(reply->body.size()) + " B " +
                              Millis(std::chrono::steady_clock::now() - started) + " (copy)");
                complete({reply->status, std::move(reply->body)});
                return;
            }
        }
    }
    {
        std::lock_guard lock(mutex_);
        if (!stopping_ && queue_.size() < options_.queueLimit) {
            queue_.push_back({std::move(request), std::move(complete)});
            // Busy workers take the next job without being woken.
            if (idleWorkers_ > 0) wake_.notify_one();
            return;
        }
    }
    // Reached when the queue is full or the service is stopping. The lock is already released, so
    // the callback does not run under mutex_.
    complete({503, std::string(protocol::reply::kBusy)});
}

void Service::Work(std::unique_ptr<SqlStore> store) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // Changed under the lock that guards the queue: either Handle sees this worker idle
            // and wakes it, or the worker finds the new job in its own check before sleeping.
            ++idleWorkers_;
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            --idleWorkers_;
            if (queue_.empty()) return;  // stopping and nothing left
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs without the lock, so a slow database call holds up only this worker.
        job.complete(Run(job.request, *store));
    }
}

HttpResponse Service::Run(HttpRequest& request, SqlStore& store) {
    const auto started = std::chrono::steady_clock::now();
    if (request.kind == HttpRequest::Kind::Health) {
        try {
            if (store.Ping()) return {200, "ok"};
        } catch (const StoreError& e) {
            log_.Error("health: database unreachable: " + ForLog(e.what()));
        }
        return {503, std::string(protocol::reply::kBusy)};
    }
    if (request.kind == HttpRequest::Kind::Organiser) {
        try {
            return AnswerOrganiser(request, store, options_.organiser, NowSeconds(clock_));
        } catch (const StoreError& e) {
            log_.Error("organiser page: " + ForLog(e.what()));
            // A lost connection is reported as busy, other store errors as a server error.
            if (e.kind() == StoreError::Kind::Connection) return {503, std::string(protocol::reply::kBusy)};
            return {500, std::string(protocol::reply::kServerError)};
        }
    }
    Form form;
    std::string problem;
    Dispatched result;
    if (!ParseForm(request.body, form, problem)) {
        log_.Warning("refused form: " + problem);
        // Decided before the limits are asked, so a malformed form uses up no attempt.
        result.reply = Refuse(400, protocol::reply::kBadForm);
    } else if (const std::string_view operation = form.Get(protocol::field::kFunctionName); !limits_.Allow(
                   operation, ClientAddress(request), LimitedName(form, operation), clock_.MonotonicSeconds())) {
        log_.Warning("refused " + ForLog(operation, 64) + ": too many attempts");
        result.operation = ForLog(operation, 64);
        result.reply = Refuse(429, protocol::reply::kBusy);
    } else {
        result = Dispatch(form, store, clock_, log_);
    }
    if (options_.logRequests)
        log_.Info("request " + result.operation + " " + std::to_string(result.reply.status) + " " +
                  std::to_string(result.reply.body.size()) + " B " +
                  Millis(std::chrono::steady_clock::now() - started));
    return {result.reply.status, std::move(result.reply.body)};
}

void Service::Background(std::unique_ptr<SqlStore> store) {
    std::unique_lock lock(mutex_);
    auto nextMail = std::chrono::steady_clock::now();
    for (;;) {
        // Returns true only when stopping, which marks the last round. A stop set while a round is
        // running is seen at once by the next wait, so one more round follows.
        const bool stopping = backgroundWake_.wait_for(lock, std::chrono::milliseconds(options_.positionFlushMillis),
                                                       [&] { return backgroundStopping_; });
        // Saving and mailing can be slow, and Handle and the workers need this mutex meanwhile.
        lock.unlock();
        try {
            store->SavePositions(positions_.Take());
            // The last round saves positions but sends no mail, so stopping does not wait for it.
            // If sending throws, nextMail is not moved and the next round tries again.
            if (!stopping && std::chrono::steady_clock::now() >= nextMail) {
                SendPendingMail(options_.mail, *store, NowSeconds(clock_), log_);
                nextMail = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            }
        } catch (const StoreError& e) {
            log_.Error("background: " + ForLog(e.what()));
        }
        lock.lock();
        if (stopping) return;
    }
}

void Service::Drain() {
    if (!http_) return;
    log_.Info("draining: no new connections");
    http_->StopAccepting();
    // One deadline serves both waits: of 20 seconds, a first wait of 15 leaves 5 for the second.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options_.drainSeconds);
    const auto waitForAnswers = [&] {
        while (http_->InFlight() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    waitForAnswers();
    // Kept-alive connections may still send a request after the last answer: from here on such a
    // request closes its connection instead of meeting stopped workers (a 503); those handed over
    // just before are waited for.
    http_->StopTakingRequests();
    waitForAnswers();
    if (http_->InFlight() > 0)
        log_.Warning("drain time over with " + std::to_string(http_->InFlight()) + " requests open");
    StopThreads();  // workers finish the queue first, so every suspended connection is resumed
    // Stopped after the workers, whose callbacks still hand their answers to the server.
    http_->Stop();
    http_.reset();
    log_.Info("stopped");
}

// Safe to call again, but stopping_ stays set, so a stopped service cannot be started anew.
void Service::StopThreads() {
    {
        // Without the lock, a worker between its check and its sleep could miss the wake-up and
        // the join would hang.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_)
        if (t.joinable()) t.join();
    workers_.clear();
    // The workers are done: the background thread's last round writes their last positions.
    {
        std::lock_guard lock(mutex_);
        // A flag of its own, because with a shared one the background thread could finish before
        // the last worker did.
        backgroundStopping_ = true;
    }
    backgroundWake_.notify_all();
    if (background_.joinable()) background_.join();
}

}  // namespace omb::service
