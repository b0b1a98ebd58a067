#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a PDF file, as pdftotext reads it (empty when the file is not a readable PDF).
inline QString pdfText(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
