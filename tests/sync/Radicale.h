#pragma once
// A Radicale server for one test: its own folder, a free port on
// 127.0.0.1, a calendar "test/cal/" made in its storage, and curl as a
// second client that no one here wrote.

#include <QProcess>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

namespace zv::test {

class Radicale {
public:
    // withPassword: htpasswd authentication, user "test", password "secret".
    // withTls: https with a certificate of its own that no one trusts.
    Radicale(const std::filesystem::path& folder, bool withPassword = false, bool withTls = false);
    ~Radicale();

    bool Start();  // false when the server did not come up
    void Stop();
    QUrl Calendar() const;  // ends in "/"
    QUrl Root() const;
    int Port() const { return port_; }

    // The events the server holds, as files of its storage.
    std::vector<std::string> EventBodies() const;
    std::vector<std::filesystem::path> EventFiles() const;

    // curl: puts body at name in the calendar; deletes; returns the HTTP status.
    int Put(const std::string& name, const std::string& body) const;
    int Delete(const std::string& name) const;
    int Curl(const std::vector<std::string>& arguments, const std::string& input = {}) const;

private:
    std::filesystem::path folder_;
    bool withPassword_;
    bool withTls_;
    int port_ = 0;
    QProcess process_;
};

// Starts python3 with script (under tests/sync/), portFile and arguments,
// and waits for the port the script writes to portFile once it listens;
// 0 when it did not come up.
int StartScriptServer(QProcess& process, const char* script, const std::filesystem::path& portFile,
                      const QStringList& arguments);

// tests/sync/fault_proxy.py in front of a server: the same calendar under
// another port, failing as the mode says (pass, fail-put, drop-put, slow).
class FaultProxy {
public:
    FaultProxy(const std::filesystem::path& folder, int upstreamPort);
    ~FaultProxy();
    bool Start();
    void SetMode(const std::string& mode);
    int Puts() const;  // PUT requests seen so far
    QUrl Calendar() const;

private:
    std::filesystem::path folder_;
    int upstream_;
    int port_ = 0;
    QProcess process_;
};

// An all-day event of the calendar's own, as a phone would send it.
std::string EventBody(const std::string& uid, int year, int month, int day, const std::string& summary,
                      const std::string& extra = {});

}  // namespace zv::test
