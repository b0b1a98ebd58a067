#include "app/AppState.h"
#include "app/Settings.h"
#include "support/SmallDisk.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QList<QByteArray> rawLines(const SettingsLines& lines)
{
    QList<QByteArray> out;
    for (int i = 1; i <= lines.count(); ++i)
        out << lines.rawLine(i);
    return out;
}

// An application folder of its own, scripted message boxes and a fresh AppState per test.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.ready());
        settingsfile::resetReportedFailures();
        appState() = AppState{};
    }

    QString file() const { return dir.path(QStringLiteral("qldata.dat")); }

    TestAppFolder dir{TestAppFolder::kNothing};
    TestServices box;
};

} // namespace

TEST(SettingsLinesRead, SplitsAtEveryKindOfLineEnd)
{
    struct Case {
        QByteArray bytes;
        QList<QByteArray> lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},   // last line without an end
        {"a\r\n\r\n", {"a", ""}}, // an empty last line is a line
        {"", {}},
        {"\r\n", {""}},
        {"a\rb\r", {"a", "b"}}, // CR alone
        {"a\nb\n", {"a", "b"}}, // LF alone
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r\nb\r\n\n", {"a", "", "b", ""}},
        {" x \t\r\n", {" x \t"}}, // blanks are part of the value
    };
    for (const Case& c : cases)
        EXPECT_EQ(rawLines(SettingsLines::fromBytes(c.bytes)), c.lines) << c.bytes.toStdString();
}

TEST(SettingsLinesRead, MissingLinesReadAsEmptyAndTextIsDecoded)
{
    const SettingsLines lines = SettingsLines::fromBytes("caf\xe9\r\nna\xc3\xafve\r\n");
    EXPECT_EQ(lines.count(), 2);
    EXPECT_EQ(lines.line(1), QStringLiteral("caf\u00e9"));  // not UTF-8: Windows-1252
    EXPECT_EQ(lines.line(2), QStringLiteral("na\u00efve")); // UTF-8
    EXPECT_EQ(lines.line(3), QString());
    EXPECT_EQ(lines.line(0), QString());
    EXPECT_EQ(lines.rawLine(1), QByteArray("caf\xe9"));
}

TEST(SettingsLinesWrite, EveryLineBackWithCrLfAndCarriedBytesUntouched)
{
    const QByteArray original = "Quillora\r\n\x93quoted\x94 \r\n+++++\r\nnopic\r\nline five\r\n\r\n";
    SettingsLines lines = SettingsLines::fromBytes(original);
    EXPECT_EQ(lines.toBytes(), original);
    lines.setLine(6, QStringLiteral("six"));
    EXPECT_EQ(lines.toBytes(), QByteArray("Quillora\r\n\x93quoted\x94 \r\n+++++\r\nnopic\r\nline five\r\nsix\r\n"));
    lines.setLine(8, QStringLiteral("eight"));
    EXPECT_EQ(lines.count(), 8);
    EXPECT_EQ(lines.line(7), QString());
}

TEST_F(SettingsFile, FirstRunShowsTheWelcomeOnceAndKeepsEveryOtherByte)
{
    writeAll(file(), "Quillora \xe9\rsecond line\n+++++\r\nnopic\r\n  carried  \r\n\r\n");
    box->answer(Services::Answer::Ok);

    SettingsLines lines;
    readSettings(lines, appState());
    EXPECT_TRUE(box->messages().isEmpty()) << "the welcome comes after the window is up";
    EXPECT_TRUE(firstRunCheck(lines));

    ASSERT_EQ(box->messages().size(), 1);
    EXPECT_EQ(box->messages()[0].title, QStringLiteral("Thank you!"));
    EXPECT_EQ(box->messages()[0].buttons, Services::Buttons::Ok);
    EXPECT_FALSE(box->messages()[0].text.isEmpty());
    EXPECT_EQ(readAll(file()), QByteArray("Quillora \xe9\r\nsecond line\r\n*****\r\nnopic\r\n  carried  \r\n\r\n"));

    // The next main menu reads the file again: no second welcome, nothing rewritten.
    const QByteArray after = readAll(file());
    SettingsLines again;
    readSettings(again, appState());
    EXPECT_FALSE(firstRunCheck(again));
    EXPECT_EQ(box->messages().size(), 1);
    EXPECT_EQ(readAll(file()), after);
    EXPECT_TRUE(QDir(dir.root()).entryList(QDir::Files) == QStringList{QStringLiteral("qldata.dat")});
}

TEST_F(SettingsFile, OnlyTheExactMarkerCountsAsFirstRun)
{
    for (const QByteArray& marker :
         {QByteArray("*****"), QByteArray("++++"), QByteArray("+++++ "), QByteArray(" +++++"), QByteArray("")}) {
        const QByteArray bytes = "a\r\nb\r\n" + marker + "\r\nnopic\r\n";
        writeAll(file(), bytes);
        SettingsLines lines;
        readSettings(lines, appState());
        EXPECT_FALSE(firstRunCheck(lines)) << marker.toStdString();
        EXPECT_EQ(readAll(file()), bytes);
    }
    EXPECT_TRUE(box->messages().isEmpty());
}

TEST_F(SettingsFile, ClipArtKeyTable)
{
    struct Case {
        const char* key;
        bool enabled;
        QString path;
    };
    const QString old = QStringLiteral("/old/picture.jpg");
    const QString images = dir.root() + QStringLiteral("/images/");
    const Case cases[] = {
        {"pic1", true, images + "pic1.jpg"},
        {"pic2", true, images + "pic2.jpg"},
        {"pic3", true, images + "pic3s.jpg"},
        {"pic4", true, images + "pic4.jpg"},
        {"nopic", false, old},
        {"Pic1", false, old},
        {"pic1 ", false, old},
        {"pic3s", false, old},
        {"pic5", false, old},
        {"", false, old},
    };
    for (const Case& c : cases) {
        appState().AutoClipArtEnabled = !c.enabled;
        appState().AutoClipArtPath = old;
        writeAll(file(), QByteArray("a\r\nb\r\n*****\r\n") + c.key + "\r\n");
        SettingsLines lines;
        readSettings(lines, appState());
        EXPECT_EQ(appState().AutoClipArtEnabled, c.enabled) << c.key;
        EXPECT_EQ(appState().AutoClipArtPath, c.path) << c.key;
    }
}

TEST_F(SettingsFile, NopicAfterAPictureKeepsThePath)
{
    SettingsLines lines;
    writeAll(file(), "a\r\nb\r\n*****\r\npic2\r\n");
    readSettings(lines, appState());
    writeAll(file(), "a\r\nb\r\n*****\r\nnopic\r\n");
    readSettings(lines, appState());
    EXPECT_FALSE(appState().AutoClipArtEnabled);
    EXPECT_EQ(appState().AutoClipArtPath, dir.root() + QStringLiteral("/images/pic2.jpg"));
}

TEST_F(SettingsFile, ShortFileReadsMissingLinesAsEmpty)
{
    for (const QByteArray& bytes : {QByteArray("only\r\ntwo\r\n"), QByteArray("a\r\nb\r\n+++++"), QByteArray()}) {
        writeAll(file(), bytes);
        appState().AutoClipArtEnabled = true;
        SettingsLines lines;
        readSettings(lines, appState());
        EXPECT_FALSE(appState().AutoClipArtEnabled);
        if (!bytes.contains("+++++")) {
            EXPECT_FALSE(firstRunCheck(lines));
            EXPECT_EQ(readAll(file()), bytes) << "a short file is left as it is";
        }
    }
    EXPECT_TRUE(box->messages().isEmpty());
}

TEST_F(SettingsFile, MissingFileIsRecreatedAsDelivered)
{
    SettingsLines lines;
    readSettings(lines, appState());
    EXPECT_EQ(readAll(file()), settingsfile::defaultContents());
    EXPECT_EQ(lines, SettingsLines::fromBytes(settingsfile::defaultContents()));
    EXPECT_EQ(lines.line(3), QStringLiteral("+++++"));
    EXPECT_EQ(lines.line(4), QStringLiteral("nopic"));
    EXPECT_TRUE(box->messages().isEmpty());

    QFile delivered(QStringLiteral(QUILLORA_SOURCE_DIR "/data/qldata.dat"));
    ASSERT_TRUE(delivered.open(QIODevice::ReadOnly));
    EXPECT_EQ(delivered.readAll(), settingsfile::defaultContents()) << "the defaults are the delivered file";
}

TEST_F(SettingsFile, UnwritableFileIsReportedOnceAndTheProgramGoesOn)
{
    // A folder where the file should be: it can be neither read nor replaced.
    ASSERT_TRUE(QDir(dir.root()).mkpath(QStringLiteral("qldata.dat/inside")));
    box->answer(Services::Answer::Ok).answer(Services::Answer::Ok);

    SettingsLines lines;
    readSettings(lines, appState());
    EXPECT_EQ(lines.line(3), QStringLiteral("+++++")) << "the delivered defaults are used";
    EXPECT_TRUE(firstRunCheck(lines));

    // The folder cannot be read either: that is told once, and the failed save stays silent.
    const QStringList texts = box->messageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], settingsfile::readFailureText(QStringLiteral("it is not a file")));
    EXPECT_EQ(box->messages()[1].title, QStringLiteral("Thank you!"));
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

TEST_F(SettingsFile, ReportedFailuresAreToldOncePerRun)
{
    box->answer(Services::Answer::Ok);
    settingsfile::reportSaveFailure(QStringLiteral("Disk full"));
    settingsfile::reportSaveFailure(QStringLiteral("Disk full"));
    settingsfile::reportReadFailure(QStringLiteral("Permission denied"));
    EXPECT_EQ(box->messageTexts(), QStringList{QStringLiteral("Quillora could not save its settings: Disk full")});
}

// A settings file that is there but cannot be read keeps the teacher's choices: the program
// says so, runs on the delivered settings in memory and never writes over it.
TEST_F(SettingsFile, UnreadableFileIsToldAndNeverWrittenOver)
{
    // The link's folder is there, so a careless write could create the file behind the link.
    ASSERT_TRUE(QDir(dir.root()).mkpath(QStringLiteral("elsewhere")));
    const QString target = dir.path(QStringLiteral("elsewhere/qldata.dat"));
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make; // false: cannot be made unreadable here
        std::function<bool(const QString&)> stillThere;
    };
    const Case cases[] = {
        {"a link to a file on a drive that is not there", [&](const QString& p) { return QFile::link(target, p); },
         [&](const QString& p) { return QFileInfo(p).isSymLink() && !QFileInfo::exists(target); }},
        {"a file without read permission",
         [](const QString& p) {
             writeAll(p, "Quillora\r\n1.01\r\n*****\r\npic2\r\n");
             QFile(p).setPermissions(QFileDevice::WriteOwner);
             return !QFile(p).open(QIODevice::ReadOnly); // the superuser reads it all the same
         },
         [](const QString& p) {
             QFile(p).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             return readAll(p) == QByteArray("Quillora\r\n1.01\r\n*****\r\npic2\r\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file());
        settingsfile::resetReportedFailures();
        if (!c.make(file())) {
            c.stillThere(file());
            continue;
        }
        box->answer(Services::Answer::Ok).answer(Services::Answer::Ok);
        const qsizetype before = box->messages().size();

        SettingsLines lines;
        appState() = AppState{};
        readSettings(lines, appState());
        EXPECT_EQ(lines, SettingsLines::fromBytes(settingsfile::defaultContents()));
        EXPECT_FALSE(appState().AutoClipArtEnabled);
        EXPECT_TRUE(firstRunCheck(lines));
        QString reason;
        EXPECT_FALSE(settingsfile::write(file(), lines, &reason));
        EXPECT_FALSE(reason.isEmpty());

        const QStringList texts = box->messageTexts().mid(before);
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Quillora could not read its settings file: ")));
        EXPECT_TRUE(texts[0].endsWith(QStringLiteral(". It runs on its standard settings for now and leaves "
                                                     "the file as it is.")));
        EXPECT_EQ(box->messages()[before + 1].title, QStringLiteral("Thank you!"));
        EXPECT_TRUE(c.stillThere(file())) << "nothing was written over it";
    }
}

// The settings file's place is the program's own: a link found there is replaced by the file and
// never written through, so the file it led to stays as it was.
TEST_F(SettingsFile, ALinkInItsPlaceIsReplacedNotWrittenThrough)
{
    ASSERT_TRUE(QDir(dir.root()).mkpath(QStringLiteral("elsewhere")));
    const QString other = dir.path(QStringLiteral("elsewhere/notes.txt"));
    const QByteArray notes = "line one\r\nline two\r\n+++++\r\npic2\r\n";
    writeAll(other, notes);
    ASSERT_TRUE(QFile::link(other, file()));
    box->answer(Services::Answer::Ok);

    SettingsLines lines;
    readSettings(lines, appState());
    EXPECT_TRUE(firstRunCheck(lines));
    EXPECT_EQ(box->messageTexts(), QStringList{kWelcomeText});
    EXPECT_EQ(readAll(other), notes);
    EXPECT_FALSE(QFileInfo(file()).isSymLink());
    EXPECT_EQ(readAll(file()), QByteArray("line one\r\nline two\r\n*****\r\npic2\r\n"));
}

// A full disk: the settings file stays byte for byte as it was, no temporary file is left, and the
// teacher is told why the settings were not saved.
TEST_F(SettingsFile, AFullDiskKeepsTheFileAndSaysSo)
{
    SmallDisk disk;
    if (!disk.ready())
        GTEST_SKIP() << disk.why().toStdString();
    appfolder::setRoot(disk.root());
    const QByteArray delivered = "Quillora\r\n1.01\r\n+++++\r\npic1\r\n";
    writeAll(disk.path(QStringLiteral("qldata.dat")), delivered);
    ASSERT_TRUE(disk.fill());
    box->answer(Services::Answer::Ok).answer(Services::Answer::Ok);

    SettingsLines lines;
    readSettings(lines, appState());
    EXPECT_TRUE(firstRunCheck(lines));
    EXPECT_EQ(box->messageTexts(),
              (QStringList{kWelcomeText, QStringLiteral("Quillora could not save its settings: There is not enough "
                                                        "space on the disk to save qldata.dat.")}));
    EXPECT_EQ(readAll(disk.path(QStringLiteral("qldata.dat"))), delivered);
    EXPECT_EQ(disk.names(), QStringList{QStringLiteral("qldata.dat")});
    appfolder::setRoot({});
}
