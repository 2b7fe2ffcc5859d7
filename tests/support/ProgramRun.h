#pragma once
// A whole program run as a user runs it, to its end, for the tests of the
// tools that make the sample files. Qt's; only Qt tests include it.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace zv::test {

struct ProgramRun {
    int exitCode = -1;  // -1: it crashed or took longer than two minutes
    std::string output;
    std::string errors;
};

// A path (file-system bytes) as Qt takes it.
inline QString QtPath(const std::string& path) { return QFile::decodeName(path.c_str()); }

// folder: its current directory; empty for this process's.
inline ProgramRun RunProgram(const QString& program, const QStringList& arguments, const std::string& folder = {}) {
    QProcess process;
    if (!folder.empty()) process.setWorkingDirectory(QtPath(folder));
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput().toStdString();
    run.errors = process.readAllStandardError().toStdString();
    return run;
}

}  // namespace zv::test
