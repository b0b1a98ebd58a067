#include "app/AppState.h"
#include "app/WorksheetsFolder.h"
#include "platform/AtomicFile.h"
#include "platform/RichTextBox.h"
#include "support/PdfText.h"
#include "support/SmallDisk.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"
#include "worksheet/WorksheetFiles.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace worksheetfiles;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The plain text and the bold words of an RTF file, as the program reads it back.
struct Loaded {
    QString text;
    QStringList bold;
};
Loaded load(const QString& path)
{
    RichTextBox box;
    if (!box.loadRtf(readAll(path)))
        return {QStringLiteral("<unreadable>"), {}};
    Loaded result{box.plainText(), {}};
    const QString text = box.plainText();
    QString word;
    for (int i = 0; i <= text.size(); ++i) {
        bool bold = false;
        if (i < text.size()) {
            box.select(i, 1);
            bold = box.selectionFormat().bold.value_or(false);
        }
        if (bold)
            word += text[i];
        else if (!word.isEmpty())
            result.bold << std::exchange(word, QString());
    }
    return result;
}

} // namespace

TEST(WorksheetPaths, CompanionAndWorksheetNames)
{
    struct Case {
        const char* chosen;
        const char* worksheet;
        const char* companion;
    };
    const Case cases[] = {
        {"/w/notes.rtf", "/w/notes.rtf", "/w/notes(Answer Key).rtf"},
        {"/w/report", "/w/report.rtf", "/w/report(Answer Key).rtf"}, // never "re(Answer Key).rtf"
        {"/w/Story.RTF", "/w/Story.RTF", "/w/Story(Answer Key).rtf"},
        {"/w/notes.txt", "/w/notes.txt", "/w/notes.txt(Answer Key).rtf"},
        {"/w/my notes.v2.rtf", "/w/my notes.v2.rtf", "/w/my notes.v2(Answer Key).rtf"},
        {"/w.d/ab", "/w.d/ab.rtf", "/w.d/ab(Answer Key).rtf"}, // a dot in the folder is no extension
        {"/w/.rtf", "/w/.rtf", "/w/(Answer Key).rtf"},
    };
    for (const Case& c : cases) {
        const QString worksheet = worksheetPath(QString::fromUtf8(c.chosen));
        EXPECT_EQ(worksheet, QString::fromUtf8(c.worksheet)) << c.chosen;
        EXPECT_EQ(companionPath(worksheet), QString::fromUtf8(c.companion)) << c.chosen;
    }
}

class WorksheetFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        quiz.setPlainText(QStringLiteral("Name: ____\nThe ___ sat on the mat.\nALPHA line\nBRAVO line"));
        worksheetsfolder::forgetDialogFolder(); // each test is a new run of the program
        answers.setPlainText(QStringLiteral("ANSWER KEY\nThe cat sat on the mat.\nALPHA line\nBRAVO line"));
        answers.setBold(answers.plainText().indexOf(QStringLiteral("cat")), 3, true);
        state.answerKeyExists = true;
        state.viewChanged = [this] { views << state.answerKeyShown; };
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    std::shared_ptr<QPdfWriter> pdf(const QString& name) { return std::make_shared<QPdfWriter>(file(name)); }

    QTemporaryDir dir;
    RichTextBox quiz, answers;
    EditorState state;
    QList<bool> views; // each view the editor was told to show
    TestServices s;
};

// --- Save File ----------------------------------------------------------------------------------

TEST_F(WorksheetFilesTest, SaveWritesTheWorksheetAndItsKeyBesideIt)
{
    s->chooseFile(file(QStringLiteral("notes.rtf")));
    ASSERT_TRUE(saveWorksheet(quiz, answers, state));
    EXPECT_EQ(s->dialogTitles(), QStringList{kSaveTitle});
    EXPECT_EQ(s->dialogFilters(), QStringList{kFilter});
    EXPECT_TRUE(s->messages().isEmpty()) << "nothing is shown on success";
    const Loaded worksheet = load(file(QStringLiteral("notes.rtf")));
    EXPECT_EQ(worksheet.text, quiz.plainText());
    EXPECT_TRUE(worksheet.bold.isEmpty());
    const Loaded key = load(file(QStringLiteral("notes(Answer Key).rtf")));
    EXPECT_EQ(key.text, answers.plainText());
    EXPECT_EQ(key.bold, QStringList{QStringLiteral("cat")});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left behind";
}

TEST_F(WorksheetFilesTest, ANameWithoutExtensionGetsRtfAndTheRightCompanion)
{
    s->chooseFile(file(QStringLiteral("report")));
    ASSERT_TRUE(saveWorksheet(quiz, answers, state));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("report(Answer Key).rtf"), QStringLiteral("report.rtf")}));
}

TEST_F(WorksheetFilesTest, SavingOverExistingFilesAsksOnceNamingBoth)
{
    QFile(file(QStringLiteral("notes.rtf"))).open(QIODevice::WriteOnly);
    {
        QFile old(file(QStringLiteral("notes(Answer Key).rtf")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x')); // longer than the new key: nothing of it may remain
    }
    s->chooseFile(file(QStringLiteral("notes.rtf"))).answer(Services::Answer::Yes);
    ASSERT_TRUE(saveWorksheet(quiz, answers, state));
    EXPECT_EQ(s->messageTexts(),
              QStringList{
                  QStringLiteral("notes.rtf and notes(Answer Key).rtf already exist.\nDo you want to replace them?")});
    EXPECT_EQ(s->messages().constFirst().buttons, Services::Buttons::YesNo);
    EXPECT_EQ(load(file(QStringLiteral("notes.rtf"))).text, quiz.plainText());
    EXPECT_EQ(readAll(file(QStringLiteral("notes(Answer Key).rtf"))), answers.toRtf());
}

TEST_F(WorksheetFilesTest, AWorksheetWithoutKeySavesOnlyItself)
{
    state.answerKeyExists = false;
    s->chooseFile(file(QStringLiteral("loaded.rtf")));
    ASSERT_TRUE(saveWorksheet(quiz, answers, state));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("loaded.rtf")});
}

TEST_F(WorksheetFilesTest, CancelSavesNothing)
{
    s->cancelDialog();
    EXPECT_FALSE(saveWorksheet(quiz, answers, state));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(s->messages().isEmpty());
}

// A save that fails must say so: a teacher who sees nothing believes the work is safe.
TEST_F(WorksheetFilesTest, AFailedSaveIsToldAndKeepsWhatWasThere)
{
    struct Case {
        const char* name;
        QString chosen;
        QString failing;
        int filesWritten;
    };
    QDir(dir.path()).mkpath(QStringLiteral("blocked/k(Answer Key).rtf")); // a folder where the key goes
    {
        QFile saved(file(QStringLiteral("blocked/k.rtf")));
        ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
        saved.write("{\\rtf1 saved before}");
    }
    const Case cases[] = {
        {"missing folder", file(QStringLiteral("no/such/folder/w.rtf")), file(QStringLiteral("no/such/folder/w.rtf")),
         0},
        {"companion blocked", file(QStringLiteral("blocked/k.rtf")), file(QStringLiteral("blocked/k(Answer Key).rtf")),
         1},
    };
    for (const Case& c : cases) {
        ScriptedServices& script = *s;
        // The worksheet saved before is there: the teacher agrees to replace it.
        const bool replaces = QFileInfo::exists(c.chosen);
        if (replaces)
            s->chooseFile(c.chosen).answer(Services::Answer::Yes).answer(Services::Answer::Ok);
        else
            s->chooseFile(c.chosen).answer(Services::Answer::Ok);
        const int before = static_cast<int>(script.messages().size());
        EXPECT_FALSE(saveWorksheet(quiz, answers, state)) << c.name;
        ASSERT_EQ(script.messages().size(), before + (replaces ? 2 : 1)) << c.name;
        const auto& shown = script.messages().back();
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("The worksheet could not be written to ")
                                          + QDir::toNativeSeparators(c.failing) + QStringLiteral(": ")))
            << shown.text.toStdString();
        EXPECT_GT(shown.text.size(),
                  (QStringLiteral("The worksheet could not be written to ") + c.failing + ": ").size())
            << "the system's reason follows";
        EXPECT_EQ(shown.title, kSaveTitle);
    }
    // The pair is saved whole or not at all: the worksheet saved before stays as it was, so it
    // never stands beside a key of another save, and no temporary file is left.
    EXPECT_EQ(readAll(file(QStringLiteral("blocked/k.rtf"))), QByteArray("{\\rtf1 saved before}"));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("blocked/k(Answer Key).rtf"))).isDir());
    EXPECT_EQ(QDir(file(QStringLiteral("blocked"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("k(Answer Key).rtf"), QStringLiteral("k.rtf")}));
}

// A full disk: a save keeps the worksheet and key saved before byte for byte, leaves no temporary
// file behind, and says that the disk is full, naming the file; so does the hand-off.
TEST_F(WorksheetFilesTest, AFullDiskKeepsWhatWasSavedAndSaysSo)
{
    struct Case {
        const char* name;
        const char* chosen;
        QStringList files; // on the disk after the first save
        QString title;     // of the message
        std::function<bool()> save;
    };
    const Case cases[] = {
        {"Save File",
         "story.rtf",
         {QStringLiteral("story(Answer Key).rtf"), QStringLiteral("story.rtf")},
         kSaveTitle,
         [&] { return saveWorksheet(quiz, answers, state); }},
        {"Export as PDF",
         "story.pdf",
         {QStringLiteral("story(Answer Key).pdf"), QStringLiteral("story.pdf")},
         kPdfTitle,
         [&] { return exportPdf(quiz, answers, state); }},
        {"Export as OpenDocument",
         "story.odt",
         {QStringLiteral("story(Answer Key).odt"), QStringLiteral("story.odt")},
         kOdtTitle,
         [&] { return saveAs(outputFormat(kOdtEnding), quiz, answers, state); }},
        {"hand-off", nullptr, {QStringLiteral("worksheets.rtf")}, kAppTitle, [&] { return handOffWorksheet(quiz); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDisk disk;
        if (!disk.ready())
            GTEST_SKIP() << disk.why().toStdString();
        appfolder::setRoot(disk.root()); // the hand-off's folder
        const auto choose = [&] {
            if (c.chosen)
                s->chooseFile(disk.path(QString::fromLatin1(c.chosen)));
        };
        quiz.setPlainText(QStringLiteral("The first worksheet."));
        choose();
        if (!c.chosen)
            s->shellAnswer(Services::ShellResult::Ok);
        ASSERT_TRUE(c.save());
        ASSERT_EQ(disk.names(), c.files);
        QList<QByteArray> saved;
        for (const QString& name : c.files)
            saved << readAll(disk.path(name));
        ASSERT_TRUE(disk.fill());

        quiz.setPlainText(QStringLiteral("The second worksheet, which is longer than the first one was."));
        choose();
        if (c.chosen)
            s->answer(Services::Answer::Yes); // replace the first
        s->answer(Services::Answer::Ok);      // the message; the shell is never asked
        const qsizetype before = s->messages().size();
        EXPECT_FALSE(c.save());
        ASSERT_EQ(s->messages().size(), before + (c.chosen ? 2 : 1));
        const QString first = disk.path(c.files.last());
        EXPECT_EQ(s->messages().back().text, QStringLiteral("The worksheet could not be written to ")
                                                 + QDir::toNativeSeparators(first)
                                                 + QStringLiteral(": There is not enough space on the disk to save ")
                                                 + c.files.last() + QLatin1Char('.'));
        EXPECT_EQ(s->messages().back().title, c.title);
        EXPECT_EQ(disk.names(), c.files) << "no temporary file is left";
        for (qsizetype i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(readAll(disk.path(c.files[i])), saved[i]) << c.files[i].toStdString();
        appfolder::setRoot({});
    }
}

// The disk fills while the key is written, after the worksheet went whole into its temporary
// file: neither old file is replaced, so the pair on disk is still the one saved before, and the
// message names the key.
TEST_F(WorksheetFilesTest, AKeyThatFindsTheDiskFullKeepsTheSavedPair)
{
    struct NoFault {
        ~NoFault() { atomicfile::setFault({}); }
    };
    for (const OutputFormat& format : outputFormats()) {
        SCOPED_TRACE(format.ending.toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString sheet = folder.filePath(QStringLiteral("story") + format.ending);
        const QString key = companionPath(sheet, format.ending);
        quiz.setPlainText(QStringLiteral("The first worksheet."));
        ASSERT_TRUE(writeWorksheet(format, sheet, quiz, &answers));
        const QByteArray savedSheet = readAll(sheet);
        const QByteArray savedKey = readAll(key);

        quiz.setPlainText(QStringLiteral("The second worksheet, which is longer than the first one was."));
        s->answer(Services::Answer::Ok);
        bool saved = true;
        {
            const NoFault reset;
            int created = 0; // the second file made is the key's
            atomicfile::setFault([&](atomicfile::Step step) {
                created += step == atomicfile::Step::Create ? 1 : 0;
                return created > 1 && step == atomicfile::Step::Write
                           ? std::make_error_code(std::errc::no_space_on_device)
                           : std::error_code();
            });
            saved = writeWorksheet(format, sheet, quiz, &answers);
        }
        EXPECT_FALSE(saved);
        ASSERT_FALSE(s->messages().isEmpty());
        EXPECT_EQ(s->messages().back().text, QStringLiteral("The worksheet could not be written to ")
                                                 + QDir::toNativeSeparators(key)
                                                 + QStringLiteral(": There is not enough space on the disk to save ")
                                                 + QFileInfo(key).fileName() + QLatin1Char('.'));
        EXPECT_EQ(s->messages().back().title, format.title);
        EXPECT_EQ(readAll(sheet), savedSheet);
        EXPECT_EQ(readAll(key), savedKey);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                  (QStringList{QFileInfo(key).fileName(), QFileInfo(sheet).fileName()}))
            << "no temporary file and no lock is left";
    }
}

// A file the teacher names in the save dialog may be a link: the file it leads to is saved, as
// the teacher asked, and the link stays.
TEST_F(WorksheetFilesTest, SavingOverALinkWritesTheFileItLeadsTo)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    ASSERT_TRUE(QFile::link(file(QStringLiteral("real/notes.rtf")), file(QStringLiteral("notes.rtf"))));
    s->chooseFile(file(QStringLiteral("notes.rtf")));
    ASSERT_TRUE(saveWorksheet(quiz, answers, state));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("notes.rtf"))).isSymLink());
    EXPECT_EQ(readAll(file(QStringLiteral("real/notes.rtf"))), quiz.toRtf());
}

// --- Open File ----------------------------------------------------------------------------------

TEST_F(WorksheetFilesTest, OpenLoadsTheWorksheetWithoutKeyAndShowsIt)
{
    RichTextBox saved;
    saved.setPlainText(QStringLiteral("A saved worksheet\nwith two lines"));
    saved.setBold(2, 5, true);
    ASSERT_TRUE(saved.saveRtfFile(file(QStringLiteral("saved.rtf"))));

    state.answerKeyShown = true; // the key is on display when the teacher opens a file
    quiz.select(3, 4);
    AppState app;
    s->chooseFile(file(QStringLiteral("saved.rtf")));
    ASSERT_TRUE(openWorksheet(quiz, state, app));
    EXPECT_EQ(s->dialogTitles(), QStringList{kOpenTitle});
    EXPECT_EQ(s->dialogFilters(), QStringList{kFilter});
    EXPECT_EQ(quiz.plainText(), saved.plainText());
    quiz.select(2, 5);
    EXPECT_EQ(quiz.selectionFormat().bold, true);
    quiz.select(0, 2);
    EXPECT_EQ(quiz.selectionFormat().bold, false);
    EXPECT_FALSE(state.answerKeyExists);
    EXPECT_FALSE(state.answerKeyShown) << "the loaded worksheet is what the teacher sees";
    EXPECT_EQ(views, QList<bool>{false});
    EXPECT_EQ(state.caption, kLoadedCaption);
    EXPECT_EQ(app.SelectedFile, file(QStringLiteral("saved.rtf")));
    EXPECT_TRUE(s->messages().isEmpty());
}

TEST_F(WorksheetFilesTest, AWorksheetSavedAndOpenedAgainIsTheSame)
{
    quiz.select(0, 4);
    quiz.setSelectionItalic(true);
    quiz.setSelectionColor(QColor(255, 0, 0));
    quiz.setSelectionSize(18);
    quiz.select(10, 3);
    quiz.setSelectionFontName(QStringLiteral("Arial"));
    quiz.setAlignment(Qt::AlignHCenter);
    const QByteArray before = quiz.toRtf();
    s->chooseFile(file(QStringLiteral("round.rtf")));
    ASSERT_TRUE(saveWorksheet(quiz, answers, state));

    RichTextBox reopened;
    AppState app;
    s->chooseFile(file(QStringLiteral("round.rtf")));
    ASSERT_TRUE(openWorksheet(reopened, state, app));
    EXPECT_EQ(reopened.plainText(), quiz.plainText());
    EXPECT_EQ(reopened.toRtf(), before) << "the same text and formats";
}

TEST_F(WorksheetFilesTest, AFileThatCannotBeOpenedIsToldAndChangesNothing)
{
    QFile notRtf(file(QStringLiteral("plain.rtf")));
    ASSERT_TRUE(notRtf.open(QIODevice::WriteOnly));
    notRtf.write("just some text, not rich text");
    notRtf.close();
    QDir(dir.path()).mkdir(QStringLiteral("folder.rtf"));
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {{"plain.rtf", "Rich Text Format"}, {"missing.rtf", ""}, {"folder.rtf", ""}};
    const QString before = quiz.plainText();
    for (const Case& c : cases) {
        ScriptedServices& script = *s;
        const int shownBefore = static_cast<int>(script.messages().size());
        AppState app;
        EditorState kept = state;
        s->chooseFile(file(QString::fromUtf8(c.name))).answer(Services::Answer::Ok);
        EXPECT_FALSE(openWorksheet(quiz, state, app)) << c.name;
        EXPECT_EQ(quiz.plainText(), before) << c.name;
        EXPECT_TRUE(state.answerKeyExists) << c.name;
        EXPECT_EQ(state.caption, kept.caption) << c.name;
        ASSERT_EQ(script.messages().size(), shownBefore + 1) << c.name;
        const auto& shown = script.messages().back();
        const QString prefix = QStringLiteral("The worksheet could not be opened: ") + QString::fromUtf8(c.name);
        EXPECT_TRUE(shown.text.startsWith(prefix)) << shown.text.toStdString();
        EXPECT_GT(shown.text.size(), prefix.size() + 3) << "the reason follows the name";
        EXPECT_TRUE(shown.text.contains(QString::fromUtf8(c.reason))) << shown.text.toStdString();
        EXPECT_EQ(shown.title, kOpenTitle);
    }
}

// A file larger than any worksheet, and anything that is not a regular file (an endless device,
// a pipe that would wait for ever), is refused before it is read: the worksheet stays on screen.
TEST_F(WorksheetFilesTest, AHugeFileOrOneThatIsNoFileIsRefusedUnread)
{
    const QString huge = file(QStringLiteral("huge.rtf"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(3) << 30)); // three gigabytes, sparse: nothing is stored
    }
    struct Case {
        QString path;
        const char* reason;
    };
    std::vector<Case> cases = {{huge, "larger than"}};
#ifdef Q_OS_UNIX
    const QString fifo = file(QStringLiteral("pipe.rtf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    cases.push_back({QStringLiteral("/dev/zero"), "not a regular file"});
    cases.push_back({fifo, "not a regular file"});
#endif
    const QString before = quiz.plainText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        AppState app;
        s->chooseFile(c.path).answer(Services::Answer::Ok);
        EXPECT_FALSE(openWorksheet(quiz, state, app));
        EXPECT_EQ(quiz.plainText(), before);
        EXPECT_TRUE(state.answerKeyExists);
        ASSERT_FALSE(s->messages().isEmpty());
        const auto& shown = s->messages().back();
        EXPECT_TRUE(
            shown.text.startsWith(QStringLiteral("The worksheet could not be opened: ") + QFileInfo(c.path).fileName()))
            << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(QString::fromLatin1(c.reason))) << shown.text.toStdString();
    }
}

TEST_F(WorksheetFilesTest, CancelOpensNothing)
{
    AppState app;
    app.SelectedFile = QStringLiteral("earlier.rtf");
    const QString before = quiz.plainText();
    s->cancelDialog();
    EXPECT_FALSE(openWorksheet(quiz, state, app));
    EXPECT_EQ(quiz.plainText(), before);
    EXPECT_EQ(app.SelectedFile, QStringLiteral("earlier.rtf"));
    EXPECT_TRUE(state.answerKeyExists);
}

// --- Print --------------------------------------------------------------------------------------

TEST_F(WorksheetFilesTest, SelectionOrAllPagesByTheDialogsChoice)
{
    struct Case {
        const char* name;
        bool selectionOnly;
        bool alphaPrinted;
    };
    const Case cases[] = {{"selection", true, false}, {"all", false, true}};
    state.answerKeyExists = false;
    for (const Case& c : cases) {
        const QString pdfName = QString::fromUtf8(c.name) + QStringLiteral(".pdf");
        quiz.select(quiz.plainText().indexOf(QStringLiteral("BRAVO")), 10);
        s->print(pdf(pdfName), c.selectionOnly).answer(Services::Answer::Ok);
        ASSERT_TRUE(printWorksheet(quiz, answers, state)) << c.name;
        const QString text = pdfText(file(pdfName));
        EXPECT_TRUE(text.contains(QStringLiteral("BRAVO line"))) << c.name << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("ALPHA line")), c.alphaPrinted) << c.name << text.toStdString();
        EXPECT_TRUE(s->printerSelectionAllowed()) << "the first dialog offers the selection";
    }
    EXPECT_EQ(s->messageTexts(), (QStringList{kPrintedText, kPrintedText})) << "a worksheet without key never asks";
    EXPECT_EQ(s->messages().back().title, kPrintedTitle);
}

TEST_F(WorksheetFilesTest, TheKeyOnYesPrintsWholeAfterASecondDialog)
{
    answers.select(0, 6); // a selection in the key is not what gets printed
    s->print(pdf(QStringLiteral("sheet.pdf")), false)
        .answer(Services::Answer::Yes)
        .print(pdf(QStringLiteral("key.pdf")), true)
        .answer(Services::Answer::Ok);
    ASSERT_TRUE(printWorksheet(quiz, answers, state));
    EXPECT_EQ(s->messageTexts(), (QStringList{kAlsoPrintKeyText, kPrintedText}));
    EXPECT_EQ(s->messages()[0].title, kAlsoPrintKeyTitle);
    EXPECT_EQ(s->messages()[0].buttons, Services::Buttons::YesNo);
    EXPECT_FALSE(s->printerSelectionAllowed()) << "the key's dialog offers no selection";
    const QString sheet = pdfText(file(QStringLiteral("sheet.pdf")));
    const QString key = pdfText(file(QStringLiteral("key.pdf")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("The ___ sat"))) << sheet.toStdString();
    EXPECT_TRUE(key.contains(QStringLiteral("ANSWER KEY"))) << key.toStdString();
    EXPECT_TRUE(key.contains(QStringLiteral("BRAVO line"))) << key.toStdString();
    EXPECT_EQ(views, (QList<bool>{true, false})) << "the key is on display while its dialog is up";
    EXPECT_FALSE(state.answerKeyShown);
}

TEST_F(WorksheetFilesTest, NoToTheKeyStillConfirms)
{
    s->print(pdf(QStringLiteral("sheet.pdf")), false).answer(Services::Answer::No).answer(Services::Answer::Ok);
    ASSERT_TRUE(printWorksheet(quiz, answers, state));
    EXPECT_EQ(s->messageTexts(), (QStringList{kAlsoPrintKeyText, kPrintedText}));
    EXPECT_TRUE(views.isEmpty());
}

TEST_F(WorksheetFilesTest, PrintingFromTheKeyViewPrintsTheWorksheet)
{
    state.answerKeyShown = true;
    s->print(pdf(QStringLiteral("sheet.pdf")), false).answer(Services::Answer::No).answer(Services::Answer::Ok);
    ASSERT_TRUE(printWorksheet(quiz, answers, state));
    EXPECT_EQ(views, QList<bool>{false}) << "back to the worksheet view first";
    const QString sheet = pdfText(file(QStringLiteral("sheet.pdf")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("The ___ sat"))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("ANSWER KEY")));
}

// Every way the command can stop early: no confirmation, the worksheet on display, silent on
// Cancel, and a failure told (and no key offered after a failed worksheet).
TEST_F(WorksheetFilesTest, CancelAndFailureEndOnTheWorksheet)
{
    const QString broken = file(QStringLiteral("no/such/folder/x.pdf"));
    struct Case {
        const char* name;
        std::function<void(ScriptedServices&)> script;
        QStringList shown;
    };
    const QList<Case> cases = {
        {"first dialog cancelled", [](ScriptedServices& sc) { sc.cancelDialog(); }, {}},
        {"worksheet print failed",
         [&](ScriptedServices& sc) { sc.print(std::make_shared<QPdfWriter>(broken)).answer(Services::Answer::Ok); },
         {kPrintFailedText}},
        {"key dialog cancelled",
         [&](ScriptedServices& sc) {
             sc.print(pdf(QStringLiteral("a.pdf"))).answer(Services::Answer::Yes).cancelDialog();
         },
         {kAlsoPrintKeyText}},
        {"key print failed",
         [&](ScriptedServices& sc) {
             sc.print(pdf(QStringLiteral("b.pdf")))
                 .answer(Services::Answer::Yes)
                 .print(std::make_shared<QPdfWriter>(broken))
                 .answer(Services::Answer::Ok);
         },
         {kAlsoPrintKeyText, kKeyPrintFailedText}},
    };
    for (const Case& c : cases) {
        TestServices local;
        c.script(*local);
        state.answerKeyShown = true;
        EXPECT_FALSE(printWorksheet(quiz, answers, state)) << c.name;
        QStringList shown = local->messageTexts();
        for (QString& text : shown) {
            // A failure's reason is the printer's own.
            for (const QString& failed : {kPrintFailedText, kKeyPrintFailedText}) {
                if (text.startsWith(failed) && text.size() > failed.size() + 1)
                    text = failed;
            }
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_FALSE(state.answerKeyShown) << c.name;
        EXPECT_EQ(local->pendingAnswers(), 0) << c.name;
    }
}

// --- long work: progress and cancel -------------------------------------------------------------

// Enough lines for a dozen pages, so the export reports many steps.
QString manyLines(const QString& word)
{
    QString text;
    for (int i = 0; i < 600; ++i)
        text += word + QStringLiteral(" line %1\n").arg(i);
    return text;
}

TEST_F(WorksheetFilesTest, ACancelledExportWritesNothingAndChangesNothing)
{
    quiz.setPlainText(manyLines(QStringLiteral("Blank ___")));
    answers.setPlainText(manyLines(QStringLiteral("Blank cat")));
    answers.setBold(6, 3, true);
    quiz.select(3, 4);
    const QByteArray quizBefore = quiz.toRtf(), answersBefore = answers.toRtf();
    int reports = 0; // of a whole export: the worksheet's first, then its key's
    {
        QTemporaryDir elsewhere;
        TestServices whole;
        whole->chooseFile(elsewhere.filePath(QStringLiteral("sheet.pdf")));
        ASSERT_TRUE(exportPdf(quiz, answers, state));
        reports = int(whole->progressRuns().value(0).fractions.size());
    }
    struct Case {
        const char* name;
        int cancelAt; // the progress report at which Cancel is pressed
    };
    const Case cases[] = {{"while laying out the worksheet", 1}, {"while painting the key's last page", reports}};
    for (const Case& c : cases) {
        TestServices local;
        local->chooseFile(file(QStringLiteral("sheet.pdf"))).cancelProgressAt(c.cancelAt);
        EXPECT_FALSE(exportPdf(quiz, answers, state)) << c.name;
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.name;
        EXPECT_TRUE(local->messages().isEmpty()) << c.name << ": a cancel is not a failure";
        ASSERT_EQ(local->progressRuns().size(), 1) << c.name;
        EXPECT_EQ(local->progressRuns()[0].what, QStringLiteral("Exporting the worksheet as PDF...")) << c.name;
        EXPECT_TRUE(local->progressRuns()[0].cancellable) << c.name;
        EXPECT_TRUE(local->progressRuns()[0].ended) << c.name;
        EXPECT_EQ(local->progressRuns()[0].fractions.size(), c.cancelAt) << c.name;
        EXPECT_EQ(quiz.toRtf(), quizBefore) << c.name;
        EXPECT_EQ(answers.toRtf(), answersBefore) << c.name;
        EXPECT_EQ(quiz.selectionStart(), 3) << c.name;
        EXPECT_EQ(quiz.selectionLength(), 4) << c.name;
    }
}

TEST_F(WorksheetFilesTest, AnExportReportsItsWorkFromStartToEnd)
{
    quiz.setPlainText(manyLines(QStringLiteral("Blank ___")));
    s->chooseFile(file(QStringLiteral("sheet.pdf")));
    ASSERT_TRUE(exportPdf(quiz, answers, state));
    ASSERT_EQ(s->progressRuns().size(), 1);
    const QList<double> fractions = s->progressRuns()[0].fractions;
    ASSERT_GT(fractions.size(), 10);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_LT(fractions.front(), 0.05);
    EXPECT_GT(fractions.back(), 0.95);
    EXPECT_LE(fractions.back(), 1.0);
    EXPECT_TRUE(pdfText(file(QStringLiteral("sheet.pdf"))).contains(QStringLiteral("line 599")));
}

// Saving a long worksheet reports the writing as it goes, the key's after the worksheet's.
TEST_F(WorksheetFilesTest, ALongSaveReportsItsWork)
{
    QString lines;
    for (int i = 0; i < 12000; ++i)
        lines += QStringLiteral("Blank ___ line %1 of the worksheet\n").arg(i);
    quiz.setPlainText(lines);
    answers.setPlainText(lines);
    s->chooseFile(file(QStringLiteral("long.rtf")));
    ASSERT_TRUE(saveWorksheet(quiz, answers, state));
    ASSERT_EQ(s->progressRuns().size(), 1);
    const QList<double> fractions = s->progressRuns()[0].fractions;
    EXPECT_EQ(s->progressRuns()[0].what, QStringLiteral("Saving the worksheet..."));
    ASSERT_GT(fractions.size(), 2);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_GT(fractions.back(), 0.5); // into the key's share
}

TEST_F(WorksheetFilesTest, ACancelledPrintDropsTheJobAndConfirmsNothing)
{
    quiz.setPlainText(manyLines(QStringLiteral("Blank ___")));
    state.answerKeyExists = false;
    s->print(pdf(QStringLiteral("sheet.pdf"))).cancelProgressAt(5);
    EXPECT_FALSE(printWorksheet(quiz, answers, state));
    EXPECT_EQ(s->abandonedPrints(), 1);
    EXPECT_TRUE(s->messages().isEmpty());
    ASSERT_EQ(s->progressRuns().size(), 1);
    EXPECT_EQ(s->progressRuns()[0].what, kPrintingText);
}

TEST_F(WorksheetFilesTest, OpeningIsReported)
{
    const QString path = file(QStringLiteral("long.rtf"));
    ASSERT_TRUE(quiz.saveRtfFile(path));
    AppState app;
    s->chooseFile(path);
    ASSERT_TRUE(openWorksheet(quiz, state, app));
    ASSERT_EQ(s->progressRuns().size(), 1);
    EXPECT_EQ(s->progressRuns()[0].what, kOpeningText);
    EXPECT_TRUE(s->progressRuns()[0].ended);
}

// --- ZuvurIvoz ----------------------------------------------------------------------------------

class HandOffTest : public WorksheetFilesTest {
protected:
    TestAppFolder folder;
    QString handOff() const { return folder.path(QStringLiteral("worksheets.rtf")); }
};

TEST_F(HandOffTest, WritesTheWorksheetAndOpensItAgainAndAgain)
{
    ASSERT_EQ(handOffPath(), handOff());
    state.answerKeyShown = true; // the key on display does not matter: the worksheet goes
    s->shellAnswer(Services::ShellResult::Ok);
    ASSERT_TRUE(handOffWorksheet(quiz));
    EXPECT_EQ(readAll(handOff()), quiz.toRtf());
    EXPECT_EQ(s->shellTargets(), QStringList{handOff()});

    quiz.setPlainText(QStringLiteral("short"));
    s->shellAnswer(Services::ShellResult::Ok);
    ASSERT_TRUE(handOffWorksheet(quiz));
    EXPECT_EQ(load(handOff()).text, QStringLiteral("short")) << "the second hand-off replaces the first";
    EXPECT_EQ(s->shellTargets(), (QStringList{handOff(), handOff()}));
    EXPECT_TRUE(s->messages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("worksheets/worksheets.rtf"))));
}

TEST_F(HandOffTest, OnlyANotFoundShellResultIsTold)
{
    struct Case {
        Services::ShellResult result;
        QStringList shown;
    };
    const Case cases[] = {{Services::ShellResult::NotFound, {kNoWordProcessorText}},
                          {Services::ShellResult::Failed, {}},
                          {Services::ShellResult::Ok, {}}};
    for (const Case& c : cases) {
        TestServices local;
        local->shellAnswer(c.result);
        if (!c.shown.isEmpty())
            local->answer(Services::Answer::Ok);
        EXPECT_EQ(handOffWorksheet(quiz), c.result == Services::ShellResult::Ok);
        EXPECT_EQ(local->messageTexts(), c.shown);
        for (const auto& shown : local->messages()) {
            EXPECT_EQ(shown.title, kAppTitle);
            EXPECT_EQ(shown.buttons, Services::Buttons::Ok);
        }
    }
}

// The hand-off file's place is the program's own: a link found there is replaced by the file,
// never written through, so the file it led to stays as it was.
TEST_F(HandOffTest, ALinkInItsPlaceIsReplacedNotWrittenThrough)
{
    const QString other = file(QStringLiteral("letter to parents.rtf"));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 Dear parents}");
    }
    ASSERT_TRUE(QFile::link(other, handOff()));
    s->shellAnswer(Services::ShellResult::Ok);
    ASSERT_TRUE(handOffWorksheet(quiz));
    EXPECT_EQ(readAll(other), QByteArray("{\\rtf1 Dear parents}"));
    EXPECT_FALSE(QFileInfo(handOff()).isSymLink());
    EXPECT_EQ(readAll(handOff()), quiz.toRtf());
}

TEST_F(HandOffTest, AFileThatCannotBeWrittenIsToldAndNotOpened)
{
    QDir(folder.root()).mkdir(QStringLiteral("worksheets.rtf")); // a folder where the file goes
    s->answer(Services::Answer::Ok);
    EXPECT_FALSE(handOffWorksheet(quiz));
    ASSERT_EQ(s->messages().size(), 1);
    const QString prefix = QStringLiteral("The worksheet could not be written to ")
                           + QDir::toNativeSeparators(handOff()) + QStringLiteral(": ");
    EXPECT_TRUE(s->messages()[0].text.startsWith(prefix)) << s->messages()[0].text.toStdString();
    EXPECT_GT(s->messages()[0].text.size(), prefix.size());
    EXPECT_TRUE(s->shellTargets().isEmpty()) << "the shell is not called";
}
