#pragma once

#include "platform/AppFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFlags>
#include <QString>
#include <QTemporaryDir>

// A temporary application folder, installed as the program's application folder while the
// object lives and removed with all it holds afterwards. What it starts with is chosen by parts:
// the delivered pictures for the windows that show them, a settings file, the wizard's help
// documents, its question bank and passages (tests/data/wizard). Check ready() before use.
class TestAppFolder {
public:
    enum class Part {
        Pictures = 0x01,  // data/images/* under images/
        Settings = 0x02,  // qldata.dat whose welcome was already shown, no automatic clip art
        Help = 0x04,      // help.rtf and help2.rtf
        Questions = 0x08, // a short compquestions.que
        Passages = 0x10,  // passages/fable.rtf and passages/notrtf.rtf
    };
    Q_DECLARE_FLAGS(Parts, Part)
    static constexpr Parts kNothing{};
    static constexpr Parts kStartUpFiles{Part::Pictures, Part::Settings};
    static constexpr Parts kWizardFiles{Part::Help, Part::Questions, Part::Passages};

    explicit TestAppFolder(Parts parts = kWizardFiles)
    {
        ready_ = dir_.isValid();
        const QString wizard = QStringLiteral(QUILLORA_TEST_DATA "/wizard/");
        if (parts.testFlag(Part::Pictures)) {
            const QDir images(QStringLiteral(QUILLORA_SOURCE_DIR "/data/images"));
            for (const QString& name : images.entryList(QDir::Files))
                copyIn(images.filePath(name), QStringLiteral("images/") + name);
        }
        if (parts.testFlag(Part::Settings))
            ready_ = ready_ && writeSettings("Quillora\r\n1.01\r\n*****\r\nnopic\r\n");
        if (parts.testFlag(Part::Help)) {
            copyIn(wizard + QStringLiteral("help.rtf"), QStringLiteral("help.rtf"));
            copyIn(wizard + QStringLiteral("help2.rtf"), QStringLiteral("help2.rtf"));
        }
        if (parts.testFlag(Part::Questions))
            copyIn(wizard + QStringLiteral("compquestions.que"), QStringLiteral("compquestions.que"));
        if (parts.testFlag(Part::Passages)) {
            for (const char* name : {"fable.rtf", "notrtf.rtf"})
                copyIn(wizard + QLatin1String(name), QStringLiteral("passages/") + QLatin1String(name));
        }
        appfolder::setRoot(dir_.path());
    }
    ~TestAppFolder() { appfolder::setRoot(QString()); }

    TestAppFolder(const TestAppFolder&) = delete;
    TestAppFolder& operator=(const TestAppFolder&) = delete;

    bool ready() const { return ready_; }
    QString root() const { return dir_.path(); }
    // A file or folder of it, by its name relative to the root.
    QString path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
    QString passage(const QString& name) const { return path(QStringLiteral("passages/") + name); }

    // Writes a file of the folder (making the folders on its way); false when it could not.
    bool write(const QString& relative, const QByteArray& bytes) const
    {
        const QString target = path(relative);
        QFile f(target);
        return QDir().mkpath(QFileInfo(target).path()) && f.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && f.write(bytes) == bytes.size();
    }
    bool writeSettings(const QByteArray& bytes) const { return write(QStringLiteral("qldata.dat"), bytes); }

private:
    void copyIn(const QString& source, const QString& relative)
    {
        const QString target = path(relative);
        ready_ = ready_ && QDir().mkpath(QFileInfo(target).path()) && QFile::copy(source, target);
    }

    QTemporaryDir dir_;
    bool ready_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TestAppFolder::Parts)
