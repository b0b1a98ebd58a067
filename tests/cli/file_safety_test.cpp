// quillora-cli when the disk, the files or a second run of the tool misbehave: a full disk, a
// huge file or no file at all where a worksheet or a question file should be, the settings of an
// installed copy, two saves of one name at once, and names the file system cannot hold. In each
// case the teacher's files stay as they were and the tool says why.

#include "platform/AtomicFile.h"
#include "platform/RichTextBox.h"
#include "support/CliProcess.h"
#include "support/OtherUser.h"
#include "support/SmallDisk.h"
#include "support/TestServices.h"
#include "worksheet/WorksheetFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList names(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

const QByteArray kPassage = "The fox ran far over the hill and into the wood where the old owl sat.\n";

} // namespace

// --- a full disk --------------------------------------------------------------------------------

// A save onto a disk with no room left keeps the worksheet and key saved before, byte for byte,
// leaves no temporary file, names the full disk and exits 1.
TEST(FullDisk, KeepsTheSavedWorksheetAndKeyAndSaysSo)
{
    struct Case {
        const char* output;
        const char* sheet;
        const char* key;
    };
    const Case cases[] = {
        {"story", "story.rtf", "story(Answer Key).rtf"},
        {"story.pdf", "story.pdf", "story(Answer Key).pdf"},
        {"story.ODT", "story.ODT", "story(Answer Key).odt"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString passage = dir.filePath(QStringLiteral("passage.txt"));
    ASSERT_TRUE(writeBytes(passage, kPassage));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        SmallDisk disk;
        if (!disk.ready())
            GTEST_SKIP() << disk.why().toStdString();
        const QString output = disk.path(QString::fromLatin1(c.output));
        const CliRun first = runCli({QStringLiteral("cloze"), QStringLiteral("--in"), passage, QStringLiteral("--seed"),
                                     QStringLiteral("1"), QStringLiteral("--blank-every"), QStringLiteral("5th"),
                                     QStringLiteral("-o"), output});
        ASSERT_EQ(first.exitCode, 0) << first.err.constData();
        const QString sheet = disk.path(QString::fromLatin1(c.sheet));
        const QString key = disk.path(QString::fromLatin1(c.key));
        const QByteArray savedSheet = readBytes(sheet), savedKey = readBytes(key);
        ASSERT_FALSE(savedSheet.isEmpty());
        ASSERT_TRUE(disk.fill());

        const CliRun full = runCli({QStringLiteral("cloze"), QStringLiteral("--in"), passage, QStringLiteral("--seed"),
                                    QStringLiteral("1"), QStringLiteral("--blank-every"), QStringLiteral("3rd"),
                                    QStringLiteral("-o"), output});
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_TRUE(full.err.contains("There is not enough space on the disk to save " + QByteArray(c.sheet) + "."))
            << full.err.constData();
        EXPECT_TRUE(full.out.isEmpty());
        EXPECT_EQ(readBytes(sheet), savedSheet);
        EXPECT_EQ(readBytes(key), savedKey);
        EXPECT_EQ(disk.names(), (QStringList{QString::fromLatin1(c.key), QString::fromLatin1(c.sheet)}))
            << "no temporary file is left";
    }
}

// --- files too large, or no files at all --------------------------------------------------------

#ifdef Q_OS_UNIX
// "text" and "convert" refuse, before reading it, a file larger than any worksheet and anything
// that is not a regular file: one line naming the file, exit 1, nothing written.
TEST(OpenWorksheet, TextAndConvertRefuseHugeFilesAndNonFilesWithoutReadingThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString huge = dir.filePath(QStringLiteral("huge.rtf"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write("{\\rtf1 ") == 7);
        ASSERT_TRUE(f.resize(qint64(3) << 30)); // three gigabytes, sparse: nothing is stored
    }
    const QString fifo = dir.filePath(QStringLiteral("pipe.rtf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString input;
        const char* says;
    };
    const Case cases[] = {
        {huge, "larger than"},
        {QStringLiteral("/dev/zero"), "not a regular file"},
        {fifo, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const QString out = dir.filePath(QStringLiteral("out.rtf"));
        for (const QStringList& args :
             {QStringList{QStringLiteral("text"), c.input}, QStringList{QStringLiteral("convert"), c.input, out}}) {
            const CliRun run = runCli(args);
            EXPECT_EQ(run.exitCode, 1) << args.first().toStdString() << ": " << run.err.constData();
            EXPECT_TRUE(run.out.isEmpty());
            EXPECT_TRUE(run.err.startsWith("quillora-cli: " + c.input.toUtf8() + ": ")) << run.err.constData();
            EXPECT_TRUE(run.err.contains(c.says)) << run.err.constData();
            EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
            EXPECT_FALSE(QFileInfo::exists(out));
        }
    }
}

// A passage's question file that is a pipe, a link to an endless device or a file over 1 MB is
// passed over with a message; the general questions are still offered.
TEST(QuestionFiles, APipeADeviceOrAHugeFileIsPassedOverWithAMessage)
{
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         "not a regular file"},
        {"a link to an endless device", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
         "not a regular file"},
        {"over 1 MB", [](const QString& p) { return writeBytes(p, QByteArray(1024 * 1024, '?') + "\r\n"); },
         "larger than 1 MB"},
    };
    const QByteArray general = readBytes(QStringLiteral(QUILLORA_APP_DIR "/compquestions.que"));
    const QByteArray firstGeneral = general.left(general.indexOf('\r'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString story = dir.filePath(QStringLiteral("story.rtf"));
        ASSERT_TRUE(writeBytes(story, "{\\rtf1\\ansi The fox ran far.\\par}"));
        ASSERT_TRUE(c.make(dir.filePath(QStringLiteral("story.que"))));
        const CliRun run =
            runCli({QStringLiteral("comprehension"), QStringLiteral("--in"), story, QStringLiteral("--list-bank")});
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_TRUE(run.out.startsWith("1. " + firstGeneral + '\n')) << run.out.left(200).constData();
        EXPECT_TRUE(run.err.contains("story.que")) << run.err.constData();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.constData();
    }
}
#endif

// --- an installed copy --------------------------------------------------------------------------

#ifdef Q_OS_LINUX
using otheruser::kOpen;
using otheruser::kShared;

// Installed, the application folder is the superuser's and the teacher cannot write it; the
// program keeps its settings in the teacher's data folder ("Quillora"). The tool, run as that
// teacher, follows the clip-art choice found there (or the installed one when there is none),
// and never writes the settings file nor makes a folder of its own.
TEST(InstalledCopy, TheToolReadsTheProgramsSettingsAndWritesNothingOfItsOwn)
{
    if (!otheruser::available())
        GTEST_SKIP() << "needs the superuser and setpriv to run the tool as another user";
    struct Case {
        const char* name;
        QByteArray userSettings; // empty: the teacher has none yet
        bool picture;
    };
    const Case cases[] = {
        {"the teacher chose no picture", "Quillora\r\n1.01\r\n*****\r\nnopic\r\n", false},
        {"no settings of the teacher's yet: the installed ones", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        ASSERT_TRUE(QFile::setPermissions(base.path(), kOpen));
        const QString app = base.filePath(QStringLiteral("app"));
        const QString home = base.filePath(QStringLiteral("home"));
        const QString out = base.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/images")) && QDir().mkpath(home) && QDir().mkpath(out));
        const QString tool = app + QStringLiteral("/quillora-cli");
        ASSERT_TRUE(QFile::copy(kCliProgram, tool));
        ASSERT_TRUE(QFile::setPermissions(tool, kOpen));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORA_SOURCE_DIR "/data/images/pic1.jpg"),
                                app + QStringLiteral("/images/pic1.jpg")));
        ASSERT_TRUE(writeBytes(app + QStringLiteral("/qldata.dat"), "Quillora\r\n1.01\r\n+++++\r\npic1\r\n"));
        for (const QString& folder : {app, app + QStringLiteral("/images")})
            ASSERT_TRUE(QFile::setPermissions(folder, kOpen));
        ASSERT_TRUE(QFile::setPermissions(home, kShared));
        ASSERT_TRUE(QFile::setPermissions(out, kShared));
        const QString data = home + QStringLiteral("/data");
        if (!c.userSettings.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Quillora")));
            ASSERT_TRUE(writeBytes(data + QStringLiteral("/Quillora/qldata.dat"), c.userSettings));
            for (const QString& folder : {data, data + QStringLiteral("/Quillora")})
                ASSERT_TRUE(QFile::setPermissions(folder, kShared));
        }
        const QStringList before = c.userSettings.isEmpty() ? QStringList() : names(data);

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        run.setProcessEnvironment(env);
        run.start(QStringLiteral("setpriv"), otheruser::setprivArguments()
                                                 << tool << QStringLiteral("cloze") << QStringLiteral("--blank-long")
                                                 << QStringLiteral("3") << QStringLiteral("-o")
                                                 << out + QStringLiteral("/sheet"));
        run.write("A passage with several longer words.");
        run.closeWriteChannel();
        ASSERT_TRUE(run.waitForFinished(120000));
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();
        EXPECT_EQ(readBytes(out + QStringLiteral("/sheet.rtf")).contains("\\pict"), c.picture);
        if (c.userSettings.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(data)) << "no folder made: " << names(data).join(u' ').toStdString();
        } else {
            EXPECT_EQ(names(data), before);
            EXPECT_EQ(readBytes(data + QStringLiteral("/Quillora/qldata.dat")), c.userSettings);
        }
    }
}
#endif

// --- two saves of one name at once ---------------------------------------------------------------

// Two runs saving different worksheets under one name at the same moment: whatever order their
// writes take, the worksheet and the key on disk come from the same run (or a run that could not
// save says so and writes nothing).
TEST(PairedSaves, TheWorksheetAndItsKeyAlwaysComeFromOneSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString alpha = dir.filePath(QStringLiteral("alpha.txt"));
    const QString bravo = dir.filePath(QStringLiteral("bravo.txt"));
    // Long enough that writing a file takes a while, so the two runs' writes overlap.
    ASSERT_TRUE(writeBytes(alpha, QByteArray("Alpha words go here. ").repeated(2000)));
    ASSERT_TRUE(writeBytes(bravo, QByteArray("Bravo words go here. ").repeated(2000)));
    const QString sheet = dir.filePath(QStringLiteral("story.rtf"));
    const QString key = dir.filePath(QStringLiteral("story(Answer Key).rtf"));
    constexpr int kRounds = 30;
    int mixed = 0;
    for (int round = 0; round < kRounds; ++round) {
        QProcess runs[2];
        const QString inputs[2] = {alpha, bravo};
        for (int i = 0; i < 2; ++i) {
            runs[i].start(kCliProgram,
                          {QStringLiteral("cloze"), QStringLiteral("--in"), inputs[i], QStringLiteral("--blank-every"),
                           QStringLiteral("3rd"), QStringLiteral("-o"), dir.filePath(QStringLiteral("story"))});
        }
        for (QProcess& run : runs) {
            ASSERT_TRUE(run.waitForFinished(120000));
            if (run.exitCode() != 0) {
                EXPECT_TRUE(run.readAllStandardError().contains("another")) << "only a save kept waiting may fail";
            }
        }
        if (readBytes(sheet).contains("Alpha") != readBytes(key).contains("Alpha"))
            ++mixed;
    }
    EXPECT_EQ(mixed, 0) << "of " << kRounds << " rounds";
    EXPECT_EQ(names(dir.path()), (QStringList{QStringLiteral("alpha.txt"), QStringLiteral("bravo.txt"),
                                              QStringLiteral("story(Answer Key).rtf"), QStringLiteral("story.rtf")}));
}

// A save held up between putting its worksheet in place and its key, while a run of the tool saves
// the same name: that run waits for the save to end and then saves its own pair, so the worksheet
// and key on disk are the run's, never the worksheet of one save beside the key of the other.
TEST(PairedSaves, ARunThatComesBetweenTheTwoFilesOfASaveWaitsItsTurn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sheet = dir.filePath(QStringLiteral("story.rtf"));
    const QString key = dir.filePath(QStringLiteral("story(Answer Key).rtf"));
    TestServices services;
    RichTextBox quiz;
    RichTextBox answers;
    quiz.setPlainText(QStringLiteral("Alpha worksheet"));
    answers.setPlainText(QStringLiteral("Alpha key"));
    QProcess other;
    int renames = 0;
    atomicfile::setFault([&](atomicfile::Step step) {
        // Asked before each rename: at the second, the worksheet is in place and the key is not.
        if (step == atomicfile::Step::Rename && ++renames == 2) {
            other.start(kCliProgram, {QStringLiteral("cloze"), QStringLiteral("--blank-long"), QStringLiteral("3"),
                                      QStringLiteral("-o"), dir.filePath(QStringLiteral("story"))});
            if (other.waitForStarted(30000)) {
                other.write("Bravo words go here, with several longer ones.");
                other.closeWriteChannel();
                // Time enough for a run that is not kept waiting to save both its files.
                other.waitForFinished(1500);
            }
        }
        return std::error_code();
    });
    const bool saved =
        worksheetfiles::writeWorksheet(worksheetfiles::outputFormat(QStringLiteral(".rtf")), sheet, quiz, &answers);
    atomicfile::setFault({});
    ASSERT_EQ(renames, 2);
    ASSERT_TRUE(other.state() == QProcess::NotRunning || other.waitForFinished(120000));
    EXPECT_TRUE(saved);
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().constData();
    EXPECT_TRUE(readBytes(sheet).contains("Bravo")) << "the run saved after the save it waited for";
    EXPECT_TRUE(readBytes(key).contains("Bravo")) << "the key of the same save as the worksheet";
    EXPECT_EQ(names(dir.path()), (QStringList{QStringLiteral("story(Answer Key).rtf"), QStringLiteral("story.rtf")}));
}

// A save kept waiting by another save of the same name gives up after a short wait, says so and
// writes nothing.
TEST(PairedSaves, ASaveKeptWaitingTooLongSaysSoAndWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sheet = dir.filePath(QStringLiteral("story.rtf"));
    QLockFile another(worksheetfiles::saveLockPath(sheet));
    ASSERT_TRUE(another.tryLock());
    const CliRun run = runCli({QStringLiteral("cloze"), QStringLiteral("--blank-long"), QStringLiteral("3"),
                               QStringLiteral("-o"), dir.filePath(QStringLiteral("story"))},
                              kPassage);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(run.err),
              QStringLiteral("quillora-cli: ") + worksheetfiles::kSaveBusyText.arg(QStringLiteral("story.rtf")) + '\n');
    EXPECT_EQ(names(dir.path()), QStringList{QFileInfo(another.fileName()).fileName()});
}

// --- names ----------------------------------------------------------------------------------------

namespace {

// A copy of the tool in a folder of its own, so a run may write only there.
struct ToolCopy {
    QTemporaryDir dir;
    QString tool;
    bool make()
    {
        return dir.isValid() && copyToolInto(dir.path(), &tool)
               && writeBytes(dir.filePath(QStringLiteral("qldata.dat")), "Quillora\r\n1.01\r\n*****\r\nnopic\r\n");
    }
};

} // namespace

// -o never takes the place of the settings file the run reads: refused as wrong usage.
TEST(OutputNames, TheSettingsFileIsNeverWrittenOver)
{
    ToolCopy copy;
    ASSERT_TRUE(copy.make());
    const QString settings = copy.dir.filePath(QStringLiteral("qldata.dat"));
    const CliRun run = runCli(
        {QStringLiteral("cloze"), QStringLiteral("--blank-long"), QStringLiteral("3"), QStringLiteral("-o"), settings},
        kPassage, copy.tool);
    EXPECT_EQ(run.exitCode, 2) << run.err.constData();
    EXPECT_TRUE(run.err.contains("which this command reads")) << run.err.constData();
    EXPECT_EQ(readBytes(settings), QByteArray("Quillora\r\n1.01\r\n*****\r\nnopic\r\n"));
    EXPECT_FALSE(QFileInfo::exists(copy.dir.filePath(QStringLiteral("qldata.dat(Answer Key).rtf"))));
}

#ifdef Q_OS_UNIX
// A name whose bytes are not valid in the file system's encoding (UTF-8) would be saved under
// another name, with a replacement character: it is refused as wrong usage, and nothing is written.
TEST(OutputNames, ANameTheFileSystemCannotHoldIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess run;
    run.setWorkingDirectory(dir.path());
    // The Latin-1 byte of "é" is no UTF-8; only a shell can pass such bytes as they are.
    run.start(QStringLiteral("/bin/sh"),
              {QStringLiteral("-c"), QStringLiteral("exec \"$0\" cloze --blank-long 3 -o \"caf$(printf '\\351')\""),
               kCliProgram});
    run.write(kPassage);
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 2);
    EXPECT_TRUE(run.readAllStandardError().contains("not a valid file name"));
    EXPECT_TRUE(names(dir.path()).isEmpty()) << names(dir.path()).join(u' ').toStdString();
}
#endif
