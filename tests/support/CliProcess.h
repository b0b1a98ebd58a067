#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the built quillora-cli as a process, the way a teacher's script would.
struct CliRun {
    int exitCode = -1; // -1 when the tool did not start, crashed or hung
    QByteArray out;
    QByteArray err;
};

inline const QString kCliProgram = QStringLiteral(QUILLORA_APP_DIR "/quillora-cli");

// Copies the built tool into `folder`, which a run of the copy takes as its application folder,
// with the delivered picture pic1 in its images/ when asked. False when a file could not be made.
inline bool copyToolInto(const QString& folder, QString* tool, bool withPicture = false)
{
    *tool = folder + QStringLiteral("/quillora-cli");
    if (!QFile::copy(kCliProgram, *tool) || !QFile::setPermissions(*tool, QFile::permissions(kCliProgram)))
        return false;
    return !withPicture
           || (QDir(folder).mkpath(QStringLiteral("images"))
               && QFile::copy(QStringLiteral(QUILLORA_SOURCE_DIR "/data/images/pic1.jpg"),
                              folder + QStringLiteral("/images/pic1.jpg")));
}

// Runs `program` (the built tool unless a copy is named) with args and `input` on standard
// input, giving it two minutes.
inline CliRun runCli(const QStringList& args, const QByteArray& input = {}, const QString& program = kCliProgram)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(30000))
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    CliRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
