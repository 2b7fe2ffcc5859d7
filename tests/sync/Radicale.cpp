#include "tests/sync/Radicale.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace zv::test {
namespace fs = std::filesystem;

namespace {}  // namespace

Radicale::Radicale(const fs::path& folder, bool withPassword, bool withTls)
    : folder_(folder), withPassword_(withPassword), withTls_(withTls) {
    fs::create_directories(folder_ / "storage/collection-root/test/cal");
    std::ofstream(folder_ / "storage/collection-root/test/cal/.Radicale.props")
        << R"({"C:supported-calendar-component-set": "VEVENT", "D:displayname": "Plans", "tag": "VCALENDAR"})";
    fs::create_directories(folder_ / "storage/collection-root/test/tasks");
    std::ofstream(folder_ / "storage/collection-root/test/tasks/.Radicale.props")
        << R"({"C:supported-calendar-component-set": "VTODO", "D:displayname": "Tasks", "tag": "VCALENDAR"})";
    if (withTls_) {
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                  "/CN=127.0.0.1", "-keyout", QString::fromStdString((folder_ / "key.pem").string()),
                                  "-out", QString::fromStdString((folder_ / "cert.pem").string())});
        openssl.waitForFinished(60000);
    }
    if (withPassword_) {
        QProcess htpasswd;
        htpasswd.start("htpasswd", {"-cbm", QString::fromStdString((folder_ / "users").string()), "test", "secret"});
        htpasswd.waitForFinished(30000);
    }
}

Radicale::~Radicale() { Stop(); }

namespace {

// The TCP port a process listens on (0: none yet), from its own sockets:
// whatever else answers on some port, this is the server's.
int ListeningPort(qint64 pid) {
    std::set<std::string> sockets;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (target.rfind("socket:[", 0) == 0) sockets.insert(target.substr(8, target.size() - 9));
    }
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (state == "0A" && sockets.count(inode)) return std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
    }
    return 0;
}

}  // namespace

bool Radicale::Start() {
    // The server picks its own port the first time (no number found free
    // and handed over, which a test beside this one may take meanwhile); a
    // server started again asks for the same one, so the calendar keeps its
    // URL. Only a port this process listens on counts: a port that answers
    // may be another test's server.
    std::ofstream config(folder_ / "config");
    config << "[server]\nhosts = 127.0.0.1:" << port_ << "\n";
    if (withTls_)
        config << "ssl = True\ncertificate = " << (folder_ / "cert.pem").string()
               << "\nkey = " << (folder_ / "key.pem").string() << "\n";
    config << "[storage]\nfilesystem_folder = " << (folder_ / "storage").string() << "\n"
           << "[rights]\ntype = authenticated\n"
           << "[logging]\nlevel = warning\nmask_passwords = True\n"
           << "[web]\ntype = none\n";
    if (withPassword_) {
        config << "[auth]\ntype = htpasswd\nhtpasswd_filename = " << (folder_ / "users").string()
               << "\nhtpasswd_encryption = md5\ndelay = 0\n";
    } else {
        config << "[auth]\ntype = none\n";
    }
    config.close();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start("radicale", {"--config", QString::fromStdString((folder_ / "config").string())});
    if (!process_.waitForStarted(10000)) return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && process_.state() == QProcess::Running) {
        if (const int port = ListeningPort(process_.processId())) {
            port_ = port;
            return true;
        }
        process_.waitForFinished(20);
    }
    process_.kill();
    process_.waitForFinished(5000);
    return false;
}

void Radicale::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QUrl Radicale::Root() const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/").arg(withTls_ ? "https" : "http").arg(port_));
}
QUrl Radicale::Calendar() const { return Root().resolved(QUrl("test/cal/")); }

std::vector<fs::path> Radicale::EventFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder_ / "storage/collection-root/test/cal"))
        if (entry.path().extension() == ".ics") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> Radicale::EventBodies() const {
    std::vector<std::string> bodies;
    for (const fs::path& file : EventFiles()) {
        std::ifstream in(file, std::ios::binary);
        bodies.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bodies;
}

int Radicale::Curl(const std::vector<std::string>& arguments, const std::string& input) const {
    QStringList args{"-s", "-o", "/dev/null", "-w", "%{http_code}"};
    if (withTls_) args << "--cacert" << QString::fromStdString((folder_ / "cert.pem").string());
    if (withPassword_)
        args << "-u"
             << "test:secret";
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    QProcess curl;
    curl.start("curl", args);
    curl.write(input.data(), static_cast<qint64>(input.size()));
    curl.closeWriteChannel();
    curl.waitForFinished(30000);
    return curl.readAllStandardOutput().toInt();
}

int Radicale::Put(const std::string& name, const std::string& body) const {
    return Curl({"-X", "PUT", "-H", "Content-Type: text/calendar; charset=utf-8", "--data-binary", "@-",
                 Calendar().resolved(QUrl(QString::fromStdString(name))).toString().toStdString()},
                body);
}

int Radicale::Delete(const std::string& name) const {
    return Curl({"-X", "DELETE", Calendar().resolved(QUrl(QString::fromStdString(name))).toString().toStdString()});
}

FaultProxy::FaultProxy(const fs::path& folder, int upstreamPort) : folder_(folder), upstream_(upstreamPort) {
    fs::create_directories(folder_);
}

FaultProxy::~FaultProxy() {
    process_.kill();
    process_.waitForFinished(5000);
}

int StartScriptServer(QProcess& process, const char* script, const fs::path& portFile, const QStringList& arguments) {
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start("python3", QStringList{QStringLiteral(ZV_SOURCE_DIR "/tests/sync/") + script,
                                         QString::fromStdString(portFile.string())} +
                                 arguments);
    QElapsedTimer clock;
    clock.start();
    int port = 0;
    while (clock.elapsed() < 20000 && process.state() != QProcess::NotRunning) {
        std::ifstream in(portFile);
        if (in >> port) return port;
        process.waitForFinished(20);
    }
    return 0;
}

bool FaultProxy::Start() {
    SetMode("pass");
    port_ = StartScriptServer(process_, "fault_proxy.py", folder_ / "port",
                              {QString::number(upstream_), QString::fromStdString((folder_ / "mode").string())});
    return port_ != 0;
}

void FaultProxy::SetMode(const std::string& mode) { std::ofstream(folder_ / "mode") << mode; }

int FaultProxy::Puts() const {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(folder_ / "mode.puts", error);
    return error ? 0 : static_cast<int>(size);
}

QUrl FaultProxy::Calendar() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/test/cal/").arg(port_)); }

std::string EventBody(const std::string& uid, int year, int month, int day, const std::string& summary,
                      const std::string& extra) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, day);
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test phone//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20261101T000000Z\r\nDTSTART;VALUE=DATE:" + date + "\r\nSUMMARY:" + summary + "\r\n" + extra +
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

}  // namespace zv::test
