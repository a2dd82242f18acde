// The operator's nginx configuration (deploy/nginx/ombravela.conf) in front of the real service:
// a throw-away certificate authority signs a loopback certificate, Debian's nginx terminates TLS
// with the configuration's own limits, and the app's transport talks through it over https.
// Only the addresses, ports and file paths of the configuration are changed for the test.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/net/QtTransport.h"
#include "protocol/Fields.h"
#include "protocol/Operations.h"
#include "tests/fixtures/backend/DemoBackend.h"
#include "tests/service/common/ServiceProcess.h"

namespace omb {
namespace {

bool RunUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > ms) return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::uint16_t FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool Listening(std::uint16_t port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

std::string NginxBinary() {
    for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx"})
        if (access(candidate, X_OK) == 0) return candidate;
    return {};
}

// Replaces every occurrence of `from`; false when the configuration no longer has it, so the
// test notices when the guide's file changes under it.
bool ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    bool found = false;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        found = true;
    }
    return found;
}

// nginx with the guide's configuration, on loopback, until destroyed.
class Nginx {
public:
    explicit Nginx(std::string dir) : dir_(std::move(dir)) {}
    ~Nginx() {
        if (pid_ > 0) {
            kill(pid_, SIGQUIT);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    // "" once nginx answers on the TLS port, else why not.
    std::string Start(std::uint16_t servicePort, const std::string& packages) {
        const std::string binary = NginxBinary();
        if (binary.empty()) return "nginx is missing (scripts/setup installs it)";
        std::string site = ReadText(test::SourcePath("deploy/nginx/ombravela.conf"));
        if (site.empty()) return "cannot read deploy/nginx/ombravela.conf";
        tlsPort_ = FreePort();
        plainPort_ = FreePort();
        const std::string here = "127.0.0.1:";
        const std::pair<std::string, std::string> changes[] = {
            {"server 127.0.0.1:8080", "server " + here + std::to_string(servicePort)},
            {"listen 443 ssl http2;", "listen " + here + std::to_string(tlsPort_) + " ssl http2;"},
            {"listen [::]:443 ssl http2;", ""},
            {"listen 80;", "listen " + here + std::to_string(plainPort_) + ";"},
            {"listen [::]:80;", ""},
            {"/etc/letsencrypt/live/game.example.org/fullchain.pem", dir_ + "/server.pem"},
            {"/etc/letsencrypt/live/game.example.org/privkey.pem", dir_ + "/server.key"},
            {"/var/log/nginx/ombravela.access.log", dir_ + "/access.log"},
            {"/var/log/nginx/ombravela.error.log", dir_ + "/error.log"},
            {"/var/www/ombravela/packages/", packages + "/"},
        };
        for (const auto& [from, to] : changes)
            if (!ReplaceAll(site, from, to)) return "the nginx configuration no longer has \"" + from + "\"";
        std::ofstream(dir_ + "/ombravela.conf") << site;
        std::ofstream(dir_ + "/nginx.conf") << "worker_processes 1;\n"
                                            << "pid " << dir_ << "/nginx.pid;\n"
                                            << "error_log " << dir_ << "/error.log warn;\n"
                                            << "events { worker_connections 256; }\n"
                                            << "http {\n"
                                            << "  client_body_temp_path " << dir_ << "/body;\n"
                                            << "  proxy_temp_path " << dir_ << "/proxy;\n"
                                            << "  fastcgi_temp_path " << dir_ << "/fastcgi;\n"
                                            << "  uwsgi_temp_path " << dir_ << "/uwsgi;\n"
                                            << "  scgi_temp_path " << dir_ << "/scgi;\n"
                                            << "  include " << dir_ << "/ombravela.conf;\n"
                                            << "}\n";
        const test::ToolRun check =
            test::RunTool({binary, "-t", "-q", "-e", dir_ + "/error.log", "-p", dir_, "-c", dir_ + "/nginx.conf"});
        if (check.status != 0) return "nginx -t refused the configuration: " + check.output;
        pid_ = fork();
        if (pid_ == 0) {
            execl(binary.c_str(), binary.c_str(), "-e", (dir_ + "/error.log").c_str(), "-p", dir_.c_str(), "-c",
                  (dir_ + "/nginx.conf").c_str(), "-g", "daemon off;", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ < 0) return "cannot fork";
        const bool up = RunUntil([&] { return Listening(tlsPort_) || waitpid(pid_, nullptr, WNOHANG) != 0; });
        if (!up || !Listening(tlsPort_)) {
            pid_ = -1;
            return "nginx did not start: " + ReadText(dir_ + "/error.log");
        }
        return {};
    }

    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(tlsPort_) + path; }
    std::string ErrorLog() const { return ReadText(dir_ + "/error.log"); }

private:
    std::string dir_;
    pid_t pid_ = -1;
    std::uint16_t tlsPort_ = 0;
    std::uint16_t plainPort_ = 0;
};

// A throw-away authority and a certificate for 127.0.0.1 signed by it.
std::string MakeCertificates(const std::string& dir) {
    const std::string openssl = "/usr/bin/openssl";
    const std::vector<std::vector<std::string>> steps = {
        {openssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=Ombravela test CA",
         "-keyout", dir + "/ca.key", "-out", dir + "/ca.pem"},
        {openssl, "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", dir + "/server.key",
         "-out", dir + "/server.csr"},
        {openssl, "x509", "-req", "-in", dir + "/server.csr", "-CA", dir + "/ca.pem", "-CAkey", dir + "/ca.key",
         "-CAcreateserial", "-days", "1", "-extfile", dir + "/san.ext", "-out", dir + "/server.pem"},
    };
    std::ofstream(dir + "/san.ext") << "subjectAltName=IP:127.0.0.1\n";
    for (const auto& step : steps)
        if (const test::ToolRun run = test::RunTool(step); run.status != 0) return "openssl failed: " + run.output;
    return {};
}

class TlsProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty());
        saved_ = QSslConfiguration::defaultConfiguration();
        // nginx's workers run as another user when the test runs as root.
        chmod(dir_.c_str(), 0755);
        std::filesystem::create_directories(dir_ + "/packages");
        std::ofstream(dir_ + "/packages/parte_vieja.ombpack") << packageBytes_;
        ASSERT_EQ(backend_.Start(), "");
        ASSERT_EQ(MakeCertificates(dir_), "");
        ASSERT_EQ(nginx_.Start(backend_.servicePort(), dir_ + "/packages"), "");
    }
    void TearDown() override {
        QSslConfiguration::setDefaultConfiguration(saved_);
        test::RemoveTree(dir_);
    }

    // Requests made from now on trust the throw-away authority.
    void TrustTestAuthority() {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(QSslCertificate::fromPath(QString::fromStdString(dir_ + "/ca.pem")));
        QSslConfiguration::setDefaultConfiguration(tls);
    }

    net::Reply Post(const net::Form& form) {
        std::optional<net::Reply> reply;
        auto exchange = transport_.PostForm(nginx_.Url("/"), form, 10.0, [&](net::Reply r) { reply = std::move(r); });
        EXPECT_TRUE(RunUntil([&] { return reply.has_value(); }));
        return reply.value_or(net::Reply{});
    }
    net::Reply Get(const std::string& path) { return Get(transport_, path); }
    net::Reply Get(net::Transport& transport, const std::string& path) {
        std::optional<net::Reply> reply;
        auto exchange = transport.Get(nginx_.Url(path), 10.0, [&](net::Reply r) { reply = std::move(r); });
        EXPECT_TRUE(RunUntil([&] { return reply.has_value(); }));
        return reply.value_or(net::Reply{});
    }

    static net::Form CheckBooking(const std::string& code) {
        return {{std::string(protocol::field::kFunctionName), std::string(protocol::op::kComprobarCodigoReserva)},
                {std::string(protocol::field::kIdReserva), code}};
    }

    QSslConfiguration saved_;
    std::string dir_ = test::MakeTempDir("omb-tls");
    std::string packageBytes_ = std::string("OMBPACK test bytes ") + std::string(3000, 'x');
    test::DemoBackend backend_;
    Nginx nginx_{dir_};
    net::QtTransport transport_;
};

TEST_F(TlsProxyTest, AppTransportThroughNginxOverTls) {
    // Until the throw-away authority is trusted the certificate is refused: TLS is really checked.
    // (A transport of its own: Qt keeps what it learnt of a host's connection per transport.)
    net::QtTransport before;
    const net::Reply untrusted = Get(before, "/health");
    EXPECT_EQ(untrusted.outcome, net::Outcome::ConnectionError) << untrusted.error;

    TrustTestAuthority();

    const net::Reply health = Get("/health");
    EXPECT_EQ(health.outcome, net::Outcome::Success) << health.error << "\n" << nginx_.ErrorLog();
    EXPECT_EQ(health.httpStatus, 200);

    // The demo booking, answered by the service behind nginx.
    const net::Reply booking = Post(CheckBooking("DEMO1"));
    ASSERT_EQ(booking.outcome, net::Outcome::Success) << booking.error << "\n" << nginx_.ErrorLog();
    EXPECT_TRUE(booking.body.contains("\"id\":")) << booking.body.toStdString();

    // Content packages are static files of nginx, byte for byte.
    const net::Reply package = Get("/packages/parte_vieja.ombpack");
    ASSERT_EQ(package.outcome, net::Outcome::Success) << package.error;
    EXPECT_EQ(package.body.toStdString(), packageBytes_);

    // Anything else is not served, and a form larger than the limit never reaches the service.
    EXPECT_EQ(Get("/etc/passwd").httpStatus, 404);
    net::Form large = CheckBooking("DEMO1");
    large.emplace_back("relleno", std::string(80 * 1024, 'a'));
    const net::Reply tooLarge = Post(large);
    EXPECT_EQ(tooLarge.outcome, net::Outcome::ProtocolError);
    EXPECT_EQ(tooLarge.httpStatus, 413);
    EXPECT_NE(nginx_.ErrorLog().find("client intended to send too large body"), std::string::npos) << nginx_.ErrorLog();
}

TEST_F(TlsProxyTest, FormPostsFromOneAddressAreRateLimited) {
    TrustTestAuthority();
    // One client posting back to back outruns the allowed rate once its burst is spent: the
    // refusal is a 4xx the app does not send again. A loopback exchange takes milliseconds, so
    // the burst of 40 is spent long before the cap of requests below.
    int answered = 0;
    net::Reply last;
    for (; answered < 2000; ++answered) {
        last = Post(CheckBooking("DEMO1"));
        if (last.httpStatus != 200) break;
    }
    EXPECT_GE(answered, 40) << "the burst of the configuration was not granted";
    EXPECT_EQ(last.httpStatus, 429) << last.error;
    EXPECT_TRUE(last.Refused());
}

}  // namespace
}  // namespace omb

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
