#pragma once

#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away application folder holding the wizard's fixtures: help.rtf and help2.rtf at its
// root (unless left out), a short compquestions.que and the passages under passages/. Installed
// as the application folder for the object's lifetime.
class TestAppFolder {
public:
    explicit TestAppFolder(bool withHelp = true)
    {
        const QString source = QStringLiteral(QUILLORA_TEST_DATA "/wizard/");
        QDir(dir_.path()).mkpath(QStringLiteral("passages"));
        if (withHelp) {
            QFile::copy(source + QStringLiteral("help.rtf"), path(QStringLiteral("help.rtf")));
            QFile::copy(source + QStringLiteral("help2.rtf"), path(QStringLiteral("help2.rtf")));
        }
        QFile::copy(source + QStringLiteral("compquestions.que"), path(QStringLiteral("compquestions.que")));
        for (const char* name : {"fable.rtf", "notrtf.rtf"})
            QFile::copy(source + QLatin1String(name), path(QStringLiteral("passages/") + QLatin1String(name)));
        appfolder::setRoot(dir_.path());
    }
    ~TestAppFolder() { appfolder::setRoot(QString()); }

    QString root() const { return dir_.path(); }
    QString path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
    QString passage(const QString& name) const { return path(QStringLiteral("passages/") + name); }

private:
    QTemporaryDir dir_;
};

// The text of a PDF file, as pdftotext reads it (empty when the file is not a readable PDF).
inline QString pdfText(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
