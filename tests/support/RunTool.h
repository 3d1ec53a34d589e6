#pragma once
// Runs one of the command-line tools as a user would and collects what it did.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ql::test {

struct Run {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

// `stdoutFile`, when given, receives the tool's standard output instead of the
// test (/dev/full makes every write to it fail).
inline Run runTool(const QString& tool, const QStringList& args, const QByteArray& input = {},
                   const QString& stdoutFile = {})
{
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(tool, args);
    Run r;
    if (!p.waitForStarted()) {
        r.err = "could not start " + tool.toUtf8();
        return r;
    }
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace ql::test
