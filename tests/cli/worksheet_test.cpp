// quillora-cli KIND ... -o WORKSHEET: whole worksheets and their answer keys, made by the built
// tool as a process and read back through our RTF reader.

#include "platform/RichTextBox.h"
#include "platform/WorksheetPage.h"
#include "platform/rtf/DocumentPictures.h"
#include "transforms/QuestionBank.h"
#include "worksheet/ComposeWorksheet.h"

#include "support/CliProcess.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <set>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u'|').toStdString() << ']'; }
QT_END_NAMESPACE

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The general questions the tool reads from its application folder.
QStringList generalQuestions()
{
    return questionbank::decodeLines(readBytes(QStringLiteral(QUILLORA_APP_DIR "/compquestions.que")));
}

// What --dump says about the screen after the actions.
struct Dump {
    QString text;
    std::set<int> marks; // 1-based positions in the loaded passage
    QStringList questions;
};

Dump parseDump(const QByteArray& json)
{
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    Dump d;
    d.text = o.value(u"text").toString();
    for (const QJsonValue& v : o.value(u"marks").toArray())
        d.marks.insert(v.toInt());
    for (const QJsonValue& v : o.value(u"questions").toArray())
        d.questions << v.toString();
    return d;
}

bool isBoldAt(const QTextDocument& doc, int position)
{
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    return c.charFormat().fontWeight() >= QFont::Bold;
}

// The 1-based positions of `passage` in the document, from `start`, that are bold.
std::set<int> boldPositions(const RichTextBox& box, int start, int length)
{
    std::set<int> bold;
    for (int i = 0; i < length; ++i) {
        if (isBoldAt(*box.document(), start + i))
            bold.insert(i + 1);
    }
    return bold;
}

const QString kPassage =
    QStringLiteral("Maria planted seven tomato seeds in the school garden.\n"
                   "Every morning the children watered them, and by June the plants were taller than the fence.");

struct KindCase {
    const char* name;
    WorksheetType type;
    QStringList args;      // the kind and its actions
    QStringList questions; // the numbered questions the worksheet must have, in order
};

QStringList args(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class Kinds : public ::testing::TestWithParam<KindCase> {
protected:
    QTemporaryDir dir_;
};

// Every kind: both files are written, the worksheet has the composer's heads, the passage after
// the actions and the numbered questions; the key has the original passage with exactly the
// marked characters bold.
TEST_P(Kinds, WritesWorksheetAndKey)
{
    const KindCase& c = GetParam();
    ASSERT_TRUE(dir_.isValid());
    const QString sheet = dir_.filePath(QStringLiteral("garden sheet.rtf"));
    const QString key = dir_.filePath(QStringLiteral("garden sheet(Answer Key).rtf"));
    const CliRun run = runCli(c.args + args({"--seed", "11", "--dump", "-o"}) + QStringList{sheet}, kPassage.toUtf8());
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const Dump dump = parseDump(run.out);
    EXPECT_EQ(dump.questions, c.type == WorksheetType::Comprehension ? c.questions : QStringList());
    if (c.type != WorksheetType::Comprehension) {
        EXPECT_FALSE(dump.marks.empty()) << "the actions marked nothing; the case shows no key";
    }

    const WorksheetTexts& texts = worksheetTexts(c.type);
    RichTextBox worksheet;
    QString error;
    ASSERT_TRUE(worksheet.loadRtfFile(sheet, &error)) << error.toStdString();
    const QString sheetText = worksheet.plainText();
    for (const QString& head : {nameDateLine(), texts.title, texts.directions, dump.text})
        EXPECT_TRUE(sheetText.contains(head)) << head.toStdString() << "\n---\n" << sheetText.toStdString();
    EXPECT_LT(sheetText.indexOf(texts.directions), sheetText.indexOf(dump.text));
    EXPECT_FALSE(sheetText.contains(texts.keyHeading));

    RichTextBox answers;
    ASSERT_TRUE(answers.loadRtfFile(key, &error)) << error.toStdString();
    const QString keyText = answers.plainText();
    EXPECT_TRUE(keyText.startsWith(texts.keyHeading)) << keyText.toStdString();
    EXPECT_TRUE(keyText.contains(texts.keyNote));
    const int passageAt = int(keyText.indexOf(kPassage));
    ASSERT_GE(passageAt, 0) << keyText.toStdString();
    EXPECT_EQ(boldPositions(answers, passageAt, int(kPassage.size())), dump.marks);

    // The numbered questions follow the passage in both files, first added first.
    for (const QString& text : {sheetText, keyText}) {
        qsizetype from = text.indexOf(QStringLiteral("Questions:"));
        EXPECT_EQ(from >= 0, c.type == WorksheetType::Comprehension);
        for (int i = 0; i < c.questions.size(); ++i) {
            const QString numbered = QStringLiteral("%1)   %2").arg(i + 1).arg(c.questions[i]);
            const qsizetype at = text.indexOf(numbered);
            EXPECT_GT(at, from) << numbered.toStdString() << "\n---\n" << text.toStdString();
            from = at;
        }
    }
}

// The same command with the same seed writes the same bytes.
TEST_P(Kinds, SeedGivesIdenticalFiles)
{
    const KindCase& c = GetParam();
    ASSERT_TRUE(dir_.isValid());
    QList<QByteArray> sheets, keys;
    for (const char* name : {"one", "two"}) {
        const QString sheet = dir_.filePath(QString::fromLatin1(name));
        const CliRun run = runCli(c.args + args({"--seed", "4242", "-o"}) + QStringList{sheet}, kPassage.toUtf8());
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
        sheets << readBytes(sheet + QStringLiteral(".rtf"));
        keys << readBytes(sheet + QStringLiteral("(Answer Key).rtf"));
    }
    EXPECT_FALSE(sheets[0].isEmpty());
    EXPECT_FALSE(keys[0].isEmpty());
    EXPECT_EQ(sheets[0], sheets[1]);
    EXPECT_EQ(keys[0], keys[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Kinds,
    ::testing::Values(KindCase{"cloze",
                               WorksheetType::Cloze,
                               args({"cloze", "--blank-every", "3rd", "--blank-long", "6", "--blank-random", "3"}),
                               {}},
                      KindCase{"proofreading",
                               WorksheetType::Proofreading,
                               args({"proofreading", "--misspell-long", "5", "--remove-capitals", "--add-punctuation",
                                     "2", ",", "--swap-words", "2", "--remove-words", "1"}),
                               {}},
                      KindCase{"comprehension", WorksheetType::Comprehension,
                               args({"comprehension", "--question", "Who planted the seeds?", "--bank-question", "1",
                                     "--question", "Why did the plants grow so tall?"}),
                               QStringList{QStringLiteral("Who planted the seeds?"), generalQuestions().value(0),
                                           QStringLiteral("Why did the plants grow so tall?")}}),
    [](const ::testing::TestParamInfo<KindCase>& testCase) { return std::string(testCase.param.name); });

// A small RTF passage beside its own question file.
class Bank : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        passage_ = dir_.filePath(QStringLiteral("story.rtf"));
        ASSERT_TRUE(writeBytes(passage_, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 The fox ran far.\\par}"));
        // Windows line ends, one Windows-1252 line, and an empty line in the middle.
        ASSERT_TRUE(writeBytes(dir_.filePath(QStringLiteral("story.que")),
                               "Where did the fox go?\r\nWhy did it run?\r\n\r\nWhat is a caf\xE9?\r\n"));
    }

    QStringList own() const
    {
        return {QStringLiteral("Where did the fox go?"), QStringLiteral("Why did it run?"), QString(),
                QStringLiteral("What is a caf\u00e9?")};
    }

    QTemporaryDir dir_;
    QString passage_;
};

TEST_F(Bank, ListsOwnQuestionsFirstThenGeneral)
{
    const CliRun run = runCli(args({"comprehension", "--in"}) + QStringList{passage_, QStringLiteral("--list-bank")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QStringList expected;
    const QStringList bank = own() + generalQuestions();
    for (int i = 0; i < bank.size(); ++i)
        expected << QStringLiteral("%1. %2").arg(i + 1).arg(bank[i]);
    EXPECT_EQ(QString::fromUtf8(run.out), expected.join(u'\n') + u'\n');

    // A plain-text passage has no question file of its own.
    const CliRun plain = runCli(args({"comprehension", "--list-bank"}), "The fox ran far.");
    ASSERT_EQ(plain.exitCode, 0) << plain.err.constData();
    EXPECT_TRUE(plain.out.startsWith("1. " + generalQuestions().value(0).toUtf8() + '\n')) << plain.out.constData();
}

// Each --bank-question moves its entry out of the bank: the next index counts in what is left.
TEST_F(Bank, IndexesCountInTheBankAsItStands)
{
    const CliRun run =
        runCli(args({"comprehension", "--in"}) + QStringList{passage_}
               + args({"--bank-question", "2", "--bank-question", "1", "--bank-question", "2", "--dump"}));
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // 2 takes "Why did it run?"; 1 then takes the first question; 2 then skips the empty line.
    EXPECT_EQ(parseDump(run.out).questions, (QStringList{own()[1], own()[0], own()[3]}));

    // The empty line is an entry of the bank, but no question.
    const CliRun empty = runCli(args({"comprehension", "--in"}) + QStringList{passage_}
                                + args({"--bank-question", "1", "--bank-question", "2", "--dump"}));
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.err.contains("bank entry 2 is an empty line")) << empty.err.constData();
    EXPECT_TRUE(empty.out.isEmpty());
}

struct ErrorCase {
    const char* name;
    QStringList args; // after the kind; {dir} stands for the temporary folder, {in} for a passage
    int exitCode;
    const char* says; // on standard error
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class Errors : public ::testing::TestWithParam<ErrorCase> {};

// Wrong usage exits 2 and a file that cannot be read or written exits 1, each with its reason,
// and neither leaves a worksheet behind.
TEST_P(Errors, ExitWithReasonAndWriteNothing)
{
    const ErrorCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("story.rtf"));
    ASSERT_TRUE(writeBytes(in, "{\\rtf1\\ansi The fox ran far.\\par}"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.rtf")));
    // A plain-text passage named like the key of a PDF export.
    const QString pdfKey = dir.filePath(QStringLiteral("x(Answer Key).pdf"));
    ASSERT_TRUE(writeBytes(pdfKey, "The owl sat in the old oak tree."));
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("x(Answer Key).odt")), "The owl sat in the old oak tree."));
    QStringList a;
    for (QString arg : c.args)
        a << arg.replace(QStringLiteral("{dir}"), dir.path()).replace(QStringLiteral("{in}"), in);
    const CliRun run = runCli(a, "A plain passage of five words.");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.constData();
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    EXPECT_EQ(readBytes(in), QByteArray("{\\rtf1\\ansi The fox ran far.\\par}"));
    EXPECT_EQ(readBytes(pdfKey), QByteArray("The owl sat in the old oak tree."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.rtf"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out(Answer Key).rtf"))));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Errors,
    ::testing::Values(
        ErrorCase{"BankIndexZero", args({"comprehension", "--bank-question", "0", "-o", "{dir}/out"}), 2,
                  "INDEX must be a bank entry from 1"},
        ErrorCase{"BankIndexBeyondBank", args({"comprehension", "--bank-question", "100000", "-o", "{dir}/out"}), 2,
                  "the questions left in the bank"},
        ErrorCase{"BankIndexNotANumber", args({"comprehension", "--bank-question", "two", "-o", "{dir}/out"}), 2,
                  "INDEX must be a bank entry"},
        ErrorCase{"BankQuestionForCloze", args({"cloze", "--bank-question", "1", "-o", "{dir}/out"}), 2,
                  "comprehension action, not a cloze one"},
        ErrorCase{"QuestionForProofreading", args({"proofreading", "--question", "Why?", "-o", "{dir}/out"}), 2,
                  "comprehension action, not a proofreading one"},
        ErrorCase{"ClozeActionForComprehension", args({"comprehension", "--blank-long", "3", "-o", "{dir}/out"}), 2,
                  "cloze action, not a comprehension one"},
        ErrorCase{"ListBankForCloze", args({"cloze", "--list-bank"}), 2, "comprehension option"},
        ErrorCase{"ListBankWithActions", args({"comprehension", "--list-bank", "--question", "Why?"}), 2,
                  "--list-bank goes with --in alone"},
        ErrorCase{"EmptyQuestion", args({"comprehension", "--question", " ", "-o", "{dir}/out"}), 2,
                  "TEXT must not be empty"},
        ErrorCase{"QuestionOfTwoLines", args({"comprehension", "--question", "Why?\nHow?", "-o", "{dir}/out"}), 2,
                  "TEXT must be one line"},
        ErrorCase{"QuestionWithoutText", args({"comprehension", "--question"}), 2, "--question TEXT needs TEXT"},
        ErrorCase{"OutputWithoutName", args({"cloze", "--blank-long", "3", "-o"}), 2, "-o needs a WORKSHEET"},
        ErrorCase{"OutputTwice", args({"cloze", "-o", "{dir}/out", "-o", "{dir}/out"}), 2, "-o given twice"},
        ErrorCase{"OutputOverThePassage", args({"cloze", "--in", "{in}", "--blank-long", "3", "-o", "{in}"}), 2,
                  "which this command reads"},
        ErrorCase{"PdfKeyOverThePassage",
                  args({"cloze", "--in", "{dir}/x(Answer Key).pdf", "--blank-long", "3", "-o", "{dir}/x.pdf"}), 2,
                  "which this command reads"},
        ErrorCase{"OdtKeyOverThePassage",
                  args({"cloze", "--in", "{dir}/x(Answer Key).odt", "--blank-long", "3", "-o", "{dir}/x.ODT"}), 2,
                  "which this command reads"},
        ErrorCase{"OutputToStandardOutput", args({"cloze", "--blank-long", "3", "-o", "-"}), 2, "-o - is not possible"},
        ErrorCase{"OutputOverTheQuestionFile", args({"comprehension", "--in", "{in}", "-o", "{dir}/story.que"}), 2,
                  "which this command reads"},
        ErrorCase{"PassageMissing", args({"cloze", "--in", "{dir}/none.rtf", "-o", "{dir}/out"}), 1, "none.rtf"},
        ErrorCase{"FolderMissing", args({"cloze", "--blank-long", "3", "-o", "{dir}/no/such/out"}), 1,
                  "The worksheet could not be written to"},
        ErrorCase{"FolderInTheWorksheetsPlace", args({"cloze", "--blank-long", "3", "-o", "{dir}/taken.rtf"}), 1,
                  "The worksheet could not be written to"}),
    [](const ::testing::TestParamInfo<ErrorCase>& testCase) { return std::string(testCase.param.name); });

// The ".rtf" rule of "Save File" and its companion name.
TEST(Names, SaveRuleGivesBothNames)
{
    struct Case {
        const char* given;
        const char* sheet;
        const char* key;
    };
    const Case cases[] = {
        {"plain", "plain.rtf", "plain(Answer Key).rtf"},
        {"Upper.RTF", "Upper.RTF", "Upper(Answer Key).rtf"},
        {"notes.txt", "notes.txt", "notes.txt(Answer Key).rtf"},
        {"two words", "two words.rtf", "two words(Answer Key).rtf"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const CliRun run =
            runCli(args({"cloze", "--blank-long", "3", "-o"}) + QStringList{dir.filePath(QString::fromUtf8(c.given))},
                   "A passage with several longer words.");
        ASSERT_EQ(run.exitCode, 0) << c.given << ": " << run.err.constData();
        QStringList written = QDir(dir.path()).entryList(QDir::Files);
        written.sort();
        QStringList expected{QString::fromUtf8(c.key), QString::fromUtf8(c.sheet)};
        expected.sort();
        EXPECT_EQ(written, expected) << c.given;
    }
}

// A ".pdf" name exports the worksheet and its key as PDF, named by the same companion rule.
TEST(Names, PdfNameExportsPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sheet = dir.filePath(QStringLiteral("garden.pdf"));
    const QString key = dir.filePath(QStringLiteral("garden(Answer Key).pdf"));
    const CliRun run = runCli(args({"cloze", "--blank-long", "3", "-o"}) + QStringList{sheet}, kPassage.toUtf8());
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(readBytes(sheet).startsWith("%PDF-"));
    EXPECT_TRUE(readBytes(key).startsWith("%PDF-"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("garden.pdf.rtf"))));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const WorksheetTexts& texts = worksheetTexts(WorksheetType::Cloze);
    EXPECT_TRUE(pdfText(sheet).contains(texts.title.trimmed()));
    EXPECT_TRUE(pdfText(key).contains(texts.keyHeading));
}

// The automatic clip art comes from the settings file of the tool's own folder: a copy of the
// tool in a folder of its own, with a settings file naming a picture or none.
TEST(ClipArt, FollowsTheSettingsFile)
{
    struct Case {
        const char* line4;
        bool picture;
    };
    for (const Case& c : {Case{"pic1", true}, Case{"nopic", false}}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QString tool;
        ASSERT_TRUE(copyToolInto(dir.path(), &tool, true));
        const QByteArray settings = QByteArray("line one\r\nline two\r\n*****\r\n") + c.line4 + "\r\n";
        ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("qldata.dat")), settings));

        const QString sheet = dir.filePath(QStringLiteral("sheet.rtf"));
        const CliRun run = runCli(args({"cloze", "--blank-long", "3", "-o"}) + QStringList{sheet},
                                  "A passage with several longer words.", tool);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(readBytes(sheet).contains("\\pict"), c.picture) << c.line4;
        EXPECT_FALSE(readBytes(dir.filePath(QStringLiteral("sheet(Answer Key).rtf"))).contains("\\pict")) << c.line4;
        // The tool reads the settings and never writes them.
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("qldata.dat"))), settings);
    }
}

// --clip-art chooses the picture for one run, of any kind, or none, without reading or changing
// the settings file (which names pic1 here, and is a folder in place of a file in one case).
TEST(ClipArt, TheOptionChoosesThePictureForOneRun)
{
    const QString pictures = QStringLiteral(QUILLORA_TEST_DATA "/pictures/");
    struct Case {
        const char* name;
        QString value;
        bool settingsReadable;
        int exitCode;
        int pixelWidth; // of the picture in the worksheet; 0: no picture, -1: no worksheet
        const char* told;
    };
    const QList<Case> cases{
        {"metafile", pictures + QStringLiteral("handmade.wmf"), true, 0, 900, ""},
        {"SVG", pictures + QStringLiteral("shapes.svg"), true, 0, 1250, ""},
        {"PNG", pictures + QStringLiteral("block.png"), true, 0, 120, ""},
        {"none over the settings' pic1", QStringLiteral("none"), true, 0, 0, ""},
        {"an unreadable settings file is not read", QStringLiteral("none"), false, 0, 0, ""},
        {"a picture that cannot be loaded", pictures + QStringLiteral("missing.wmf"), true, 1, -1,
         "This picture could not be loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QString tool;
        ASSERT_TRUE(copyToolInto(dir.path(), &tool, true));
        const QByteArray settings("line one\r\nline two\r\n*****\r\npic1\r\n");
        if (c.settingsReadable)
            ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("qldata.dat")), settings));
        else
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("qldata.dat")));

        const QString sheet = dir.filePath(QStringLiteral("sheet.rtf"));
        const CliRun run =
            runCli(args({"cloze", "--blank-long", "3", "--clip-art"}) + QStringList{c.value, "-o", sheet},
                   "A passage with several longer words.", tool);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.constData();
        EXPECT_EQ(run.err.contains(c.told), true) << run.err.constData();
        if (*c.told == '\0') {
            EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
        }
        if (c.settingsReadable) {
            EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("qldata.dat"))), settings);
        }
        if (c.pixelWidth < 0) {
            EXPECT_FALSE(QFile::exists(sheet));
            continue;
        }
        RichTextBox reloaded;
        ASSERT_TRUE(reloaded.loadRtf(readBytes(sheet)));
        QList<QImage> images;
        for (QTextBlock b = reloaded.document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat())
                    images << rtf::picture(*reloaded.document(), it.fragment().charFormat().toImageFormat()).image;
            }
        }
        ASSERT_EQ(images.size(), c.pixelWidth ? 2 : 0);
        if (c.pixelWidth) {
            EXPECT_EQ(images.first().width(), c.pixelWidth);
        }
        EXPECT_FALSE(readBytes(dir.filePath(QStringLiteral("sheet(Answer Key).rtf"))).contains("\\pict"));
    }
}

TEST(ClipArt, TheOptionIsForAWorksheetThatIsMade)
{
    struct Case {
        const char* name;
        QStringList args;
    };
    const QList<Case> cases{
        {"without -o", {"cloze", "--blank-long", "3", "--clip-art", "none"}},
        {"given twice", {"cloze", "--clip-art", "none", "--clip-art", "none", "-o", "x.rtf"}},
        {"without a value", {"cloze", "-o", "x.rtf", "--clip-art"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args, "A passage.");
        EXPECT_EQ(run.exitCode, 2) << run.err.constData();
        EXPECT_TRUE(run.err.contains("--clip-art")) << run.err.constData();
    }
}

// Our worksheet files in a real word processor: LibreOffice reads them and writes them back as
// RTF of its own, which our reader then checks.
TEST(LibreOffice, ReadsWorksheetAndKey)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/setup.sh installs libreoffice-writer-nogui";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sheet = dir.filePath(QStringLiteral("sheet.rtf"));
    const CliRun run = runCli(args({"comprehension", "--question", "Who planted the seeds?", "--question",
                                    "What grew taller than the fence?", "--dump", "-o"})
                                  + QStringList{sheet},
                              kPassage.toUtf8());
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QString key = dir.filePath(QStringLiteral("sheet(Answer Key).rtf"));
    const QString proof = dir.filePath(QStringLiteral("proof.rtf"));
    const CliRun marked =
        runCli(args({"proofreading", "--seed", "3", "--misspell-long", "5", "--remove-capitals", "--dump", "-o"})
                   + QStringList{proof},
               kPassage.toUtf8());
    ASSERT_EQ(marked.exitCode, 0) << marked.err.constData();
    const std::set<int> marks = parseDump(marked.out).marks;
    ASSERT_FALSE(marks.empty());

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                      QStringLiteral("-env:UserInstallation=")
                          + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                      QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--outdir"),
                      dir.filePath(QStringLiteral("lo")), sheet, key, proof,
                      dir.filePath(QStringLiteral("proof(Answer Key).rtf"))});
    ASSERT_TRUE(p.waitForFinished(240000)) << "soffice did not finish";
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().constData();

    const WorksheetTexts& texts = worksheetTexts(WorksheetType::Comprehension);
    // LibreOffice puts a six-per-em space before each space of a run of spaces.
    const auto read = [](const QString& path, RichTextBox& box) {
        QString error;
        EXPECT_TRUE(box.loadRtfFile(path, &error)) << path.toStdString() << ": " << error.toStdString();
        return box.plainText().remove(QChar(0x2006));
    };
    // Positions are looked up in the text as read: the passage has no run of spaces.
    const auto passageBold = [](const RichTextBox& box) {
        const int at = int(box.plainText().indexOf(kPassage));
        EXPECT_GE(at, 0) << box.plainText().toStdString();
        return at < 0 ? std::set<int>{-1} : boldPositions(box, at, int(kPassage.size()));
    };
    RichTextBox worksheet, answers;
    const QString sheetText = read(dir.filePath(QStringLiteral("lo/sheet.rtf")), worksheet);
    const QString keyText = read(dir.filePath(QStringLiteral("lo/sheet(Answer Key).rtf")), answers);
    for (const QString& head :
         {texts.title.trimmed(), texts.directions, kPassage, QStringLiteral("Questions:"),
          QStringLiteral("1)   Who planted the seeds?"), QStringLiteral("2)   What grew taller than the fence?")})
        EXPECT_TRUE(sheetText.contains(head)) << head.toStdString() << "\n---\n" << sheetText.toStdString();
    for (const QString& head :
         {texts.keyHeading, texts.keyNote, kPassage, QStringLiteral("1)   Who planted the seeds?")})
        EXPECT_TRUE(keyText.contains(head)) << head.toStdString() << "\n---\n" << keyText.toStdString();
    // No action marked anything: the passage of the key has no bold character.
    EXPECT_TRUE(passageBold(answers).empty());

    RichTextBox proofSheet, proofKey;
    const QString proofKeyText = read(dir.filePath(QStringLiteral("lo/proof(Answer Key).rtf")), proofKey);
    EXPECT_TRUE(proofKeyText.startsWith(worksheetTexts(WorksheetType::Proofreading).keyHeading))
        << proofKeyText.toStdString();
    EXPECT_EQ(passageBold(proofKey), marks);
    const QString proofText = read(dir.filePath(QStringLiteral("lo/proof.rtf")), proofSheet);
    EXPECT_TRUE(proofText.contains(worksheetTexts(WorksheetType::Proofreading).directions)) << proofText.toStdString();
    EXPECT_TRUE(proofText.contains(parseDump(marked.out).text)) << proofText.toStdString();
}

} // namespace

// Numbered, even blanks: the worksheet reads "(1)______" in reading order, every blank as long as
// the longest (six at least), the word bank still lists the answers, and the key has each number
// in plain text before its answer, the bold on the answer alone.
TEST(BlankStyle, NumberedEvenBlanksInWorksheetAndKey)
{
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("garden.rtf"));
    const CliRun run = runCli(args({"cloze", "--blank-words", "fence, seeds, school garden", "--number-blanks",
                                    "--even-blanks", "--word-bank", "-o"})
                                  + QStringList{sheet},
                              kPassage.toUtf8());
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    RichTextBox worksheet, answers;
    ASSERT_TRUE(worksheet.loadRtfFile(sheet));
    ASSERT_TRUE(answers.loadRtfFile(dir.filePath(QStringLiteral("garden(Answer Key).rtf"))));
    const QString blank(13, u'_'); // "school garden"
    EXPECT_TRUE(
        worksheet.plainText().contains(QStringLiteral("Maria planted seven tomato (1)%1 in the (2)%1.\n").arg(blank)))
        << worksheet.plainText().toStdString();
    EXPECT_TRUE(worksheet.plainText().contains(QStringLiteral("taller than the (3)%1.").arg(blank)));
    EXPECT_TRUE(worksheet.plainText().contains(QStringLiteral("Word Bank:     fence     school garden     seeds")));

    const QString keyText = answers.plainText();
    for (const auto& [number, answer] : {std::pair{1, "seeds"}, {2, "school garden"}, {3, "fence"}}) {
        const QString numbered = QStringLiteral("(%1) %2").arg(number).arg(QLatin1String(answer));
        const int at = int(keyText.indexOf(numbered));
        ASSERT_GE(at, 0) << numbered.toStdString() << "\n" << keyText.toStdString();
        const int numberLength = int(numbered.size() - qstrlen(answer));
        EXPECT_EQ(boldPositions(answers, at, int(numbered.size())).size(), qstrlen(answer)) << numbered.toStdString();
        EXPECT_TRUE(boldPositions(answers, at, numberLength).empty()) << numbered.toStdString();
        EXPECT_FALSE(isBoldAt(*answers.document(), at + int(numbered.size())));
    }
}

// An OpenDocument worksheet and key of each kind, read by LibreOffice (and written again as RTF
// for our reader to look at): the same text in the same font on the worksheet's own page, the
// key's bold exactly on the changed characters, the picture, and the CLOZE word bank in its box.
TEST(LibreOffice, ReadsOpenDocumentWorksheetsOfEachKind)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/setup.sh installs libreoffice-writer-nogui";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = QStringLiteral(QUILLORA_TEST_DATA "/pictures/block.png");
    const struct {
        const char* name;
        WorksheetType type;
        QStringList args;
    } kinds[] = {
        {"cloze", WorksheetType::Cloze,
         args({"cloze", "--blank-words", "seeds, fence", "--number-blanks", "--even-blanks", "--word-bank"})},
        {"proof", WorksheetType::Proofreading, args({"proofreading", "--seed", "3", "--misspell-long", "5"})},
        {"comp", WorksheetType::Comprehension, args({"comprehension", "--question", "Who planted the seeds?"})},
    };
    QStringList files;
    std::map<std::string, Dump> dumps;
    for (const auto& k : kinds) {
        const QString sheet = dir.filePath(QLatin1String(k.name) + QStringLiteral(".odt"));
        const CliRun run =
            runCli(k.args + args({"--dump", "--clip-art"}) + QStringList{picture, QStringLiteral("-o"), sheet},
                   kPassage.toUtf8());
        ASSERT_EQ(run.exitCode, 0) << k.name << ": " << run.err.constData();
        dumps[k.name] = parseDump(run.out);
        files << sheet << dir.filePath(QLatin1String(k.name) + QStringLiteral("(Answer Key).odt"));
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                 QStringLiteral("-env:UserInstallation=")
                                     + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                                 QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--outdir"),
                                 dir.filePath(QStringLiteral("lo"))}
                         + files);
    ASSERT_TRUE(p.waitForFinished(240000)) << "soffice did not finish";
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().constData();

    const auto hasPicture = [](const RichTextBox& box) {
        for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat())
                    return true;
            }
        }
        return false;
    };
    // The font families of the characters a reader sees (pictures and spaces left out).
    const auto familiesOf = [](const RichTextBox& box) {
        QStringList families;
        for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat() && !it.fragment().text().trimmed().isEmpty())
                    families << format.fontFamilies().toStringList().value(0);
            }
        }
        families.removeDuplicates();
        return families;
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const WorksheetTexts& texts = worksheetTexts(k.type);
        RichTextBox worksheet, answers;
        ASSERT_TRUE(worksheet.loadRtfFile(dir.filePath(QStringLiteral("lo/%1.rtf").arg(QLatin1String(k.name)))));
        ASSERT_TRUE(
            answers.loadRtfFile(dir.filePath(QStringLiteral("lo/%1(Answer Key).rtf").arg(QLatin1String(k.name)))));
        const QString sheetText = worksheet.plainText().remove(QChar(0x2006));
        const QString keyText = answers.plainText().remove(QChar(0x2006));
        const Dump& dump = dumps[k.name];
        const QString passage = k.type == WorksheetType::Cloze
                                    ? QStringLiteral("Maria planted seven tomato (1)______ in the school garden.")
                                    : dump.text.section(u'\n', 0, 0);
        for (const QString& part : {texts.title.trimmed(), texts.directions, passage})
            EXPECT_TRUE(sheetText.contains(part)) << part.toStdString() << "\n---\n" << sheetText.toStdString();
        EXPECT_TRUE(hasPicture(worksheet));
        // Both files on the paper and margins the tool lays a worksheet out on, not on the page
        // the word processor would choose (LibreOffice keeps measures in hundredths of a
        // millimetre, so a twip or two may differ).
        const worksheetpage::Twips expected = worksheetpage::toTwips(worksheetpage::pageFor());
        for (const RichTextBox* box : {&worksheet, &answers}) {
            ASSERT_TRUE(worksheetpage::statesPage(*box->document()));
            const worksheetpage::Twips read = worksheetpage::toTwips(worksheetpage::pageOf(*box->document()));
            for (const auto& [got, want] : {std::pair{read.paperWidth, expected.paperWidth},
                                            {read.paperHeight, expected.paperHeight},
                                            {read.left, expected.left},
                                            {read.right, expected.right},
                                            {read.top, expected.top},
                                            {read.bottom, expected.bottom}})
                EXPECT_NEAR(got, want, 3);
        }
        // Every run keeps the worksheet's font, not the writer's fallback.
        const QStringList timesOnly{QStringLiteral("Times New Roman")};
        EXPECT_EQ(familiesOf(worksheet), timesOnly);
        EXPECT_EQ(familiesOf(answers), timesOnly);
        EXPECT_EQ(sheetText.simplified().contains(QStringLiteral("Word Bank: fence seeds")),
                  k.type == WorksheetType::Cloze)
            << sheetText.toStdString();
        // The word bank's box: LibreOffice read a table with bordered cells, and writes it again.
        const QByteArray rtf = readBytes(dir.filePath(QStringLiteral("lo/%1.rtf").arg(QLatin1String(k.name))));
        EXPECT_EQ(rtf.contains("\\trowd") && rtf.contains("\\clbrdrt"), k.type == WorksheetType::Cloze);
        EXPECT_TRUE(keyText.startsWith(texts.keyHeading)) << keyText.toStdString();
        if (k.type == WorksheetType::Proofreading) {
            // Positions are looked up in the text as read: the passage has no run of spaces.
            const int at = int(answers.plainText().indexOf(kPassage));
            ASSERT_GE(at, 0) << keyText.toStdString();
            EXPECT_EQ(boldPositions(answers, at, int(kPassage.size())), dump.marks);
        }
        if (k.type == WorksheetType::Cloze) {
            const int at = int(answers.plainText().indexOf(QStringLiteral("(1) seeds")));
            ASSERT_GE(at, 0) << keyText.toStdString();
            EXPECT_EQ(boldPositions(answers, at, 9), (std::set<int>{5, 6, 7, 8, 9}));
        }
    }
}

namespace {

// The tables of a document, each as its rows and columns and the text of its first cell.
struct TableShape {
    int rows, columns;
    QString firstCell;
    bool operator==(const TableShape&) const = default;
};

std::vector<TableShape> tablesOf(const QTextDocument& doc)
{
    std::vector<TableShape> tables;
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        if (const auto* table = qobject_cast<QTextTable*>(frame)) {
            const QTextTableCell cell = table->cellAt(0, 0);
            QTextCursor c = cell.firstCursorPosition();
            c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            tables.push_back({table->rows(), table->columns(), c.selectedText()});
        }
    }
    return tables;
}

} // namespace

// A CLOZE worksheet with a word bank, saved by the tool and converted by it: the word bank is
// still its one-cell box, and "The" and "the" are one entry of it.
TEST(WordBank, SurvivesConvertAsItsOneCellBox)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sheet = dir.filePath(QStringLiteral("owls.rtf"));
    const QString copy = dir.filePath(QStringLiteral("copy.rtf"));
    const CliRun made =
        runCli(args({"cloze", "--blank-every", "2nd", "--word-bank", "--seed", "1", "-o"}) + QStringList{sheet},
               "The owl saw the cat. The cat saw the owl.");
    ASSERT_EQ(made.exitCode, 0) << made.err.constData();
    const CliRun converted = runCli({QStringLiteral("convert"), sheet, copy});
    ASSERT_EQ(converted.exitCode, 0) << converted.err.constData();

    const QString bank = QStringLiteral("Word Bank:     owl     saw     the");
    for (const QString& file : {sheet, copy}) {
        SCOPED_TRACE(file.toStdString());
        RichTextBox box;
        ASSERT_TRUE(box.loadRtfFile(file));
        const std::vector<TableShape> tables = tablesOf(*box.document());
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables.front(), (TableShape{1, 1, bank}));
    }
}
