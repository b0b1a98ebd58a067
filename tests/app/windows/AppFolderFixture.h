#pragma once

#include "app/AppState.h"
#include "app/ScreenSize.h"
#include "app/Settings.h"
#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A temporary application folder for the start-up screens: the delivered pictures and a settings
// file whose welcome was already shown, with a 1024x768 screen and a zeroed AppState. Everything
// is put back when it goes. Check ready() before use.
class AppFolderFixture {
public:
    AppFolderFixture()
    {
        ready_ = dir_.isValid() && QDir().mkpath(filePath(QStringLiteral("images")));
        const QDir images(QStringLiteral(QUILLORA_SOURCE_DIR "/data/images"));
        for (const QString& name : images.entryList(QDir::Files))
            ready_ = ready_ && QFile::copy(images.filePath(name), filePath(QStringLiteral("images/") + name));
        ready_ = ready_ && writeSettings("Quillora\r\n1.01\r\n*****\r\nnopic\r\n");
        appfolder::setRoot(dir_.path());
        screensize::setOverride(QSize(1024, 768));
        settingsfile::resetReportedFailures();
        appState() = AppState{};
    }

    ~AppFolderFixture()
    {
        screensize::setOverride({});
        appfolder::setRoot({});
    }

    bool ready() const { return ready_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    bool writeSettings(const QByteArray& bytes) const
    {
        QFile f(filePath(QStringLiteral("qldata.dat")));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir dir_;
    bool ready_ = false;
};
