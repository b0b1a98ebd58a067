#include "app/AppState.h"
#include "app/Settings.h"
#include "app/WorksheetsFolder.h"
#include "platform/AppFolder.h"
#include "platform/RichTextBox.h"
#include "platform/ScriptedServices.h"
#include "support/OtherUser.h"
#include "worksheet/WorksheetFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// An installed copy: the application folder belongs to root and the program runs as a user who
// cannot write it. The start-up steps of the main menu and a hand-off run in a child process
// under that user (setpriv), so the permission check is the system's own and not a stand-in.

namespace {

const QByteArray kInstalledSettings = QByteArrayLiteral("Quillora\r\n1.01\r\n+++++\r\npic2\r\n");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

using otheruser::kOpen;
using otheruser::kShared;

struct ChildRun {
    int exitCode = -1;
    QString output;
};

// Runs StartupAsUser.Child of this program as the user "nobody".
ChildRun runAsNobody(const QString& appFolder, const QString& home, bool expectWelcome)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLORA_CHILD_APP_FOLDER"), appFolder);
    env.insert(QStringLiteral("QUILLORA_CHILD_EXPECT_WELCOME"),
               expectWelcome ? QStringLiteral("1") : QStringLiteral("0"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"), otheruser::setprivArguments()
                                               << QCoreApplication::applicationFilePath()
                                               << QStringLiteral("--gtest_filter=StartupAsUser.Child"));
    ChildRun run;
    if (!child.waitForFinished(120000))
        return run;
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = QString::fromUtf8(child.readAll());
    return run;
}

} // namespace

// The child's side: what the main menu does on load and once shown, then a hand-off.
TEST(StartupAsUser, Child)
{
    const QString appFolder = qEnvironmentVariable("QUILLORA_CHILD_APP_FOLDER");
    if (appFolder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the installed-copy test";
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Quillora"));
    appfolder::setRoot(appFolder);
    ScriptedServices recorder;
    recorder.setLenient(true);
    recorder.install();
    recorder.shellAnswer(Services::ShellResult::Ok);

    SettingsLines lines;
    AppState state;
    readSettings(lines, state);
    worksheetsfolder::check();
    const bool welcomed = firstRunCheck(lines);
    RichTextBox quiz;
    quiz.setPlainText(QStringLiteral("handed off"));
    EXPECT_TRUE(worksheetfiles::handOffWorksheet(quiz));

    const bool expectWelcome = qEnvironmentVariable("QUILLORA_CHILD_EXPECT_WELCOME") == QLatin1String("1");
    EXPECT_EQ(welcomed, expectWelcome);
    EXPECT_EQ(recorder.messageTexts().join(QLatin1Char('|')).toStdString(),
              expectWelcome ? kWelcomeText.toStdString() : std::string());
    // The clip-art choice of the installed settings, its picture from the application folder.
    EXPECT_TRUE(state.AutoClipArtEnabled);
    EXPECT_EQ(state.AutoClipArtPath, appfolder::path(QStringLiteral("\\images\\pic2.jpg")));
}

TEST(UserDataFolder, AnInstalledCopyKeepsItsSettingsWorksheetsAndHandOffInTheUsersFolder)
{
    if (!otheruser::available())
        GTEST_SKIP() << "needs root and setpriv to run the program as another user";
    QTemporaryDir base;
    ASSERT_TRUE(QFile::setPermissions(base.path(), kOpen));
    const QString app = base.filePath(QStringLiteral("app"));
    const QString home = base.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(app) && QDir().mkpath(home));
    ASSERT_TRUE(QFile::setPermissions(app, kOpen));    // root's, not the user's
    ASSERT_TRUE(QFile::setPermissions(home, kShared)); // the user's own
    writeAll(app + QStringLiteral("/qldata.dat"), kInstalledSettings);
    const QString data = home + QStringLiteral("/data/Quillora");

    const ChildRun first = runAsNobody(app, home, /*expectWelcome=*/true);
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_TRUE(first.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << first.output.toStdString();
    // Seeded from the installed settings, then the welcome recorded.
    EXPECT_EQ(readAll(data + QStringLiteral("/qldata.dat")),
              QByteArrayLiteral("Quillora\r\n1.01\r\n*****\r\npic2\r\n"));
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/worksheets")).isDir());
    RichTextBox handedOff;
    ASSERT_TRUE(handedOff.loadRtfFile(data + QStringLiteral("/worksheets.rtf")));
    EXPECT_EQ(handedOff.plainText(), QStringLiteral("handed off"));
    // The application folder is as installed.
    EXPECT_EQ(QDir(app).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("qldata.dat")});
    EXPECT_EQ(readAll(app + QStringLiteral("/qldata.dat")), kInstalledSettings);

    // The next start finds its settings: no second welcome, no complaint.
    const ChildRun second = runAsNobody(app, home, /*expectWelcome=*/false);
    ASSERT_EQ(second.exitCode, 0) << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << second.output.toStdString();
}

TEST(UserDataFolder, AWritableApplicationFolderKeepsEverythingAsBefore)
{
    if (!otheruser::available())
        GTEST_SKIP() << "needs root and setpriv to run the program as another user";
    QTemporaryDir base;
    ASSERT_TRUE(QFile::setPermissions(base.path(), kOpen));
    const QString app = base.filePath(QStringLiteral("app"));
    const QString home = base.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(app) && QDir().mkpath(home));
    ASSERT_TRUE(QFile::setPermissions(app, kShared)); // a portable copy the user can write
    ASSERT_TRUE(QFile::setPermissions(home, kShared));
    writeAll(app + QStringLiteral("/qldata.dat"), kInstalledSettings);
    ASSERT_TRUE(QFile::setPermissions(app + QStringLiteral("/qldata.dat"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                          | QFileDevice::WriteOther));

    const ChildRun run = runAsNobody(app, home, /*expectWelcome=*/true);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(readAll(app + QStringLiteral("/qldata.dat")), QByteArrayLiteral("Quillora\r\n1.01\r\n*****\r\npic2\r\n"));
    EXPECT_TRUE(QFileInfo(app + QStringLiteral("/worksheets")).isDir());
    EXPECT_TRUE(QFileInfo::exists(app + QStringLiteral("/worksheets.rtf")));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/data/Quillora/qldata.dat")));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/data/Quillora/worksheets.rtf")));
}
