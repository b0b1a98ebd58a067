#include "platform/RichTextBox.h"
#include "platform/TableShape.h"
#include "support/CliProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(QUILLORA_SOURCE_DIR "/tests/data/rtf/") + QLatin1String(name);
}

} // namespace

// The plain text in UTF-8 whatever the file's code page; a table's cells are separated by a
// tab and its rows are lines.
TEST(CliText, PrintsThePlainTextAsUtf8)
{
    const struct {
        const char* file;
        QString text;
    } cases[] = {
        {"cyrillic.rtf", QStringLiteral("Привет, мир!\nnaïve café\nŽąć\n中文\n")},
        {"lo-tables.rtf",
         QStringLiteral("Before the table.\nMerged across\tThird\nMerged down\tBold inside a cell with "
                        "italic\tFirst paragraph\nSecond paragraph\nBeside the inner table\t\nInner "
                        "one\tInner two\nInner three\tInner four\nAfter the inner table\nAfter the "
                        "table.\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun r = runCli({QStringLiteral("text"), fixture(c.file)});
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(QString::fromUtf8(r.out).toStdString(), c.text.toStdString());
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    }
}

// What convert writes reads back as the file it read: text and tables.
TEST(CliConvert, WritesWhatOurReaderReadsBack)
{
    for (const char* name : {"word.rtf", "lo-tables.rtf"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.rtf"));
        const CliRun r = runCli({QStringLiteral("convert"), fixture(name), out});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        RichTextBox original, converted;
        ASSERT_TRUE(original.loadRtfFile(fixture(name)));
        ASSERT_TRUE(converted.loadRtfFile(out));
        EXPECT_EQ(converted.plainText(), original.plainText());
        EXPECT_FALSE(tableShapes(*original.document()).isEmpty());
        EXPECT_EQ(tableShapes(*converted.document()), tableShapes(*original.document()));
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    }
}

TEST(Cli, FailuresGiveAStatusAndOneLine)
{
    QTemporaryDir dir;
    const QString notRtf = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(notRtf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just text\n");
    f.close();

    struct Case {
        QStringList args;
        int status;
        const char* errContains;
    };
    const Case cases[] = {
        {{"text", dir.filePath("missing.rtf")}, 1, "missing.rtf"},
        {{"text", notRtf}, 1, "not a Rich Text Format"},
        {{"convert", notRtf, dir.filePath("x.rtf")}, 1, "not a Rich Text Format"},
        {{"convert", fixture("wordpad.rtf"), dir.filePath("no/such/folder/x.rtf")}, 1, "x.rtf"},
        {{"text"}, 2, "usage: quillora-cli text FILE"},
        {{"text", "a", "b"}, 2, "usage"},
        {{"convert", "a"}, 2, "usage: quillora-cli convert IN OUT"},
        {{"frobnicate"}, 2, "unknown command"},
        {{}, 2, "usage"},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        const QString what = c.args.join(u' ');
        EXPECT_EQ(r.exitCode, c.status) << what.toStdString();
        EXPECT_TRUE(r.err.contains(c.errContains)) << what.toStdString() << ": " << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty()) << what.toStdString();
        if (c.status == 1) {
            EXPECT_EQ(r.err.count('\n'), 1) << "one line: " << r.err.constData();
        }
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.rtf"))));

    const CliRun help = runCli({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("quillora-cli text FILE"));
}

// Each failure names the file once, with the system's reason.
TEST(Cli, FailuresNameTheFileOnce)
{
    QTemporaryDir dir;
    const QString notRtf = dir.filePath(QStringLiteral("plain.rtf"));
    QFile f(notRtf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just text\n");
    f.close();
    struct Case {
        QStringList args;
        QString named;
        const char* reason;
    };
    const Case cases[] = {
        {{"text", dir.filePath("nope.rtf")}, dir.filePath("nope.rtf"), "No such file"},
        {{"text", notRtf}, notRtf, "not a Rich Text Format"},
        {{"text", dir.path()}, dir.path(), ""},
        {{"convert", dir.filePath("nope.rtf"), dir.filePath("out.rtf")}, dir.filePath("nope.rtf"), "No such file"},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        const QString err = QString::fromLocal8Bit(r.err);
        EXPECT_EQ(r.exitCode, 1) << err.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("quillora-cli: ") + c.named + QStringLiteral(": ")))
            << err.toStdString();
        EXPECT_EQ(err.count(QFileInfo(c.named).fileName()), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.reason))) << err.toStdString();
    }
}

#ifdef Q_OS_UNIX
// Writing to standard output or a pipe: the output is what the reader reads, and nothing is
// renamed over the pipe.
TEST(CliConvert, WritesStraightToStandardOutput)
{
    QProcess p;
    p.start(QStringLiteral(QUILLORA_APP_DIR "/quillora-cli"),
            {QStringLiteral("convert"), fixture("wordpad.rtf"), QStringLiteral("/dev/stdout")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QByteArray out = p.readAllStandardOutput();
    EXPECT_TRUE(out.startsWith("{\\rtf1")) << out.left(80).constData();
    RichTextBox original, piped;
    ASSERT_TRUE(original.loadRtfFile(fixture("wordpad.rtf")));
    ASSERT_TRUE(piped.loadRtf(out));
    EXPECT_EQ(piped.plainText(), original.plainText());
}

// Standard output on a full disk: the text and the worksheet-less sheet are not finished, and
// the tool says so instead of ending as if they were.
TEST(Cli, OutputThatCannotBeWrittenIsAFailure)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    const struct {
        QStringList args;
        QByteArray input;
    } cases[] = {
        {{QStringLiteral("text"), fixture("wordpad.rtf")}, {}},
        {{QStringLiteral("cloze"), QStringLiteral("--blank-long"), QStringLiteral("3")},
         "A passage with several longer words."},
        {{QStringLiteral("cloze"), QStringLiteral("--blank-long"), QStringLiteral("3"), QStringLiteral("--dump")},
         "A passage with several longer words."},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QStringLiteral(QUILLORA_APP_DIR "/quillora-cli"), c.args);
        ASSERT_TRUE(p.waitForStarted(30000));
        p.write(c.input);
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(60000));
        const QByteArray err = p.readAllStandardError();
        EXPECT_EQ(p.exitCode(), 1) << c.args.join(u' ').toStdString() << ": " << err.constData();
        EXPECT_TRUE(err.contains("the standard output could not be written")) << err.constData();
    }
}
#endif
