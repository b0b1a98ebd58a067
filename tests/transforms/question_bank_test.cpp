/*
 * Checks how lines of question files become a bank of questions and how questions then move
 * between that bank and a worksheet list. The path runs from a passage's path to its question
 * file's path, from raw bytes to entries, and from two files to one joined list, which
 * QuestionLists then works on. The loading tests write real files into a temporary application
 * folder; the list tests queue the user's answers in TestServices before calling a handler, then
 * compare lists, mode and messages. The last two tests read the question files in the source tree,
 * so an edit to that data can fail them as well as an edit to the code.
 */
#include "transforms/QuestionBank.h"

#include "support/TestAppFolder.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using Answer = Services::Answer;
using Buttons = Services::Buttons;

namespace {

// Used in failure messages only. An empty entry in the middle shows as two bars, [One?||Two?], but
// an empty list and a list holding one empty string both print as [], so the comparison itself has
// to be made on the lists.
std::string str(const QStringList& list) { return ('[' + list.join(QStringLiteral("|")) + ']').toStdString(); }

// The entries are taken as UTF-8, so an expected non-ASCII character is written as its UTF-8
// bytes: "Caf\xC3\xA9?" is six bytes and gives five characters.
QStringList list(std::initializer_list<const char*> entries)
{
    QStringList result;
    for (const char* e : entries)
        result << QString::fromUtf8(e);
    return result;
}

} // namespace

TEST(QuestionFiles, PassageQuestionFileReplacesTheLastFourCharacters)
{
    // The ending is cut by length and not by looking for a dot. "/p/archive.rtfx" loses "rtfx",
    // keeps "/p/archive." and gets ".que", hence the two dots. A path of four characters or fewer
    // gives an empty result, which stands for "no question file".
    const struct {
        const char* passage;
        const char* questions;
    } cases[] = {
        {"C:\\Quillora\\passages\\story.rtf", "C:\\Quillora\\passages\\story.que"},
        {"/home/t/passages/The Dancing Bees.rtf", "/home/t/passages/The Dancing Bees.que"},
        {"/p/story.RTF", "/p/story.que"},
        {"/p/story.txt", "/p/story.que"},
        {"/p/archive.rtfx", "/p/archive..que"}, // four characters, whatever they are
        {"a.rtf", "a.que"},
        {".rtf", ""}, // nothing would be left of the name
        {"", ""},
    };
    // QString compares null and empty as equal, so the two empty rows accept either from the
    // function.
    for (const auto& c : cases)
        EXPECT_EQ(questionbank::passageQuestionFile(QString::fromUtf8(c.passage)), QString::fromUtf8(c.questions))
            << c.passage;
}

TEST(QuestionFiles, EveryLineIsAnEntryTakenUnchanged)
{
    // A hex escape in a literal swallows all the hex digits that follow it, so a new row must not
    // put a letter from a to f or a digit straight after one. In the last row both lines come out
    // the same though their bytes differ: C3 A9 is valid UTF-8, while E9 before a question mark is
    // not and falls back to Windows-1252. One choice for the whole file would garble one of the
    // two.
    const struct {
        QByteArray bytes;
        QStringList entries;
        const char* why;
    } cases[] = {
        {"", {}, "an empty file has no entries"},
        {"One?\r\nTwo?\r\n", list({"One?", "Two?"}), "CR LF ends each line, the last one too"},
        {"One?\r\nTwo?", list({"One?", "Two?"}), "the last line needs no line end"},
        {"One?\r\n\r\nTwo?\r\n", list({"One?", "", "Two?"}), "an empty line is an entry"},
        {"\r\n", list({""}), "a file of one empty line"},
        {"\r\n\r\n", list({"", ""}), "two empty lines"},
        {"One?\nTwo?\n", list({"One?", "Two?"}), "a lone LF ends a line"},
        {"One?\rTwo?\r", list({"One?", "Two?"}), "a lone CR ends a line"},
        {"One?\n\r\nTwo?", list({"One?", "", "Two?"}), "LF then CR LF is two line ends"},
        {"  Why?  \r\n\tHow?\r\n", list({"  Why?  ", "\tHow?"}), "no trimming"},
        {"Why?\r\nWhy?\r\n", list({"Why?", "Why?"}), "duplicates stay"},
        {"\xEF\xBB\xBFWhy?\r\n", list({"Why?"}), "a UTF-8 byte order mark is not part of the first entry"},
        {"Caf\xC3\xA9?\r\n", list({"Caf\xC3\xA9?"}), "valid UTF-8 is read as UTF-8"},
        {"Caf\xE9?\r\n", list({"Caf\xC3\xA9?"}), "other bytes are Windows-1252"},
        {"\x93Who?\x94 \x96 the end\r\n", list({"\xE2\x80\x9CWho?\xE2\x80\x9D \xE2\x80\x93 the end"}),
         "Windows-1252 quotes and dash"},
        {"Caf\xC3\xA9?\r\nCaf\xE9?\r\n", list({"Caf\xC3\xA9?", "Caf\xC3\xA9?"}), "each line is decoded on its own"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(questionbank::decodeLines(c.bytes), c.entries)
            << c.why << ": " << str(questionbank::decodeLines(c.bytes));
}

TEST(LoadQuestionBank, PassageQuestionsComeFirstOnlyForAnIncludedPassage)
{
    // LoadQuestionBank is passed no folder, yet it finds the compquestions.que written here, so
    // the TestAppFolder has to exist before the call and stay alive until it is done.
    TestAppFolder folder(TestAppFolder::kNothing);
    ASSERT_TRUE(folder.write(QStringLiteral("compquestions.que"), "Generic one?\r\nGeneric two?\r\n"));
    // The blank line in the middle has to come through as an entry: loading filters nothing, and
    // leaving blanks out of a move is up to QuestionLists.
    ASSERT_TRUE(folder.write(QStringLiteral("passages/story.que"), "Story one?\r\n\r\nStory two?\r\n"));
    const QString story = folder.path(QStringLiteral("passages/story.rtf"));
    const QStringList generic = list({"Generic one?", "Generic two?"});

    // No story.rtf is ever written, so the result rests on the flag and the path alone and the
    // passage need not exist. In the last row ".rtf" has nothing left once four characters are
    // cut, so only the generic questions come.
    const struct {
        bool included;
        QString passage;
        QStringList bank;
        const char* why;
    } cases[] = {
        {true, story, list({"Story one?", "", "Story two?"}) + generic, "story.que, then the generic questions"},
        {false, story, generic, "a clipboard or typed passage: the passage file is not looked at"},
        {true, folder.path(QStringLiteral("passages/other.rtf")), generic, "no other.que: silently skipped"},
        {true, QString(), generic, "no passage file named"},
        {true, QStringLiteral(".rtf"), generic, "no question file path can be formed"},
    };
    for (const auto& c : cases) {
        const QuestionBankRead read = LoadQuestionBank(c.included, c.passage);
        EXPECT_EQ(read.questions, c.bank) << c.why << ": " << str(read.questions);
        EXPECT_TRUE(read.genericRead) << c.why;
    }
}

TEST(LoadQuestionBank, UnreadablePassageQuestionFileIsPassedOver)
{
    TestAppFolder folder(TestAppFolder::kNothing);
    ASSERT_TRUE(folder.write(QStringLiteral("compquestions.que"), "Generic?\r\n"));
    // A folder where the question file should be: it opens as no file.
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("passages/odd.que"))));
    // The path odd.rtf leads to odd.que, which is the folder made above. This test checks that the
    // generic question still arrives; the message for such a folder is checked in the refusal test
    // below.
    const QuestionBankRead read = LoadQuestionBank(true, folder.path(QStringLiteral("passages/odd.rtf")));
    EXPECT_EQ(read.questions, list({"Generic?"}));
    EXPECT_TRUE(read.genericRead);
}

TEST(LoadQuestionBank, MissingGenericFileKeepsWhatWasReadAndSaysSo)
{
    TestAppFolder folder(TestAppFolder::kNothing);
    ASSERT_TRUE(folder.write(QStringLiteral("passages/story.que"), "Story?\r\n"));
    const QString story = folder.path(QStringLiteral("passages/story.rtf"));

    // A missing generic file does not discard the passage's questions. The caller has to look at
    // genericRead, since a list with entries in it does not prove that both files were read.
    QuestionBankRead read = LoadQuestionBank(true, story);
    EXPECT_EQ(read.questions, list({"Story?"}));
    EXPECT_FALSE(read.genericRead);

    read = LoadQuestionBank(false, story);
    EXPECT_TRUE(read.questions.isEmpty());
    EXPECT_FALSE(read.genericRead);

    // An empty generic file is read: there are just no generic questions.
    ASSERT_TRUE(folder.write(QStringLiteral("compquestions.que"), ""));
    // The questions are the same as in the first call, one from the passage and none generic. Only
    // genericRead tells an empty generic file from a missing one.
    read = LoadQuestionBank(true, story);
    EXPECT_EQ(read.questions, list({"Story?"}));
    EXPECT_TRUE(read.genericRead);
}

// A passage's question file that is no regular file or is over 1 MB is refused unread with a
// message naming it; the generic questions still come. A generic file refused so is not read.
TEST(LoadQuestionBank, AQuestionFileThatIsNoFileOrTooLargeIsRefusedWithAMessage)
{
    struct Case {
        const char* name;
        // Puts the thing under test at the path of story.que and returns whether that worked, so
        // that a failed setup stops the test instead of passing for a refusal.
        std::function<bool(const QString&)> make;
        QString message; // empty: passed over in silence
    };
    // A short write counts as failure. QFile creates no missing folders, so the passages folder
    // must be there before this runs; the file is closed when f goes out of scope on return.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    // The limit is inclusive. The first row writes 1048574 question marks plus CR LF, exactly
    // 1048576 bytes, and is read; the second writes 1048578 bytes and is refused. The device row
    // needs the refusal to come before any read to the end, because /dev/zero has no end. The
    // first two lambdas hold write by reference, so it must outlive this list.
    std::vector<Case> cases = {
        {"exactly 1 MB", [&](const QString& p) { return write(p, QByteArray(1024 * 1024 - 2, '?') + "\r\n"); }, {}},
        {"over 1 MB", [&](const QString& p) { return write(p, QByteArray(1024 * 1024, '?') + "\r\n"); },
         QStringLiteral("The questions in story.que were not read: it is larger than 1 MB.")},
        {"a folder", [](const QString& p) { return QDir().mkpath(p); },
         QStringLiteral("The questions in story.que were not read: it is a folder, not a file.")},
#ifdef Q_OS_UNIX
        {"a link to an endless device", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
         QStringLiteral("The questions in story.que were not read: it is not a regular file (a device or a pipe).")},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, because a story.que left by the case before would get in the
        // way: neither mkpath nor QFile::link replaces an existing file.
        TestAppFolder folder(TestAppFolder::kNothing);
        ASSERT_TRUE(folder.write(QStringLiteral("compquestions.que"), "Generic?\r\n"));
        ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("passages"))));
        ASSERT_TRUE(c.make(folder.path(QStringLiteral("passages/story.que"))));
        const QuestionBankRead read = LoadQuestionBank(true, folder.path(QStringLiteral("passages/story.rtf")));
        EXPECT_EQ(read.passageFileRefused, c.message);
        EXPECT_EQ(read.questions.last(), QStringLiteral("Generic?"));
        // An accepted file is one long line and so one entry, which makes two with the generic
        // question. A refused file adds nothing, not even a part of its text, which leaves one.
        EXPECT_EQ(read.questions.size(), c.message.isEmpty() ? 2 : 1);
        EXPECT_TRUE(read.genericRead);
    }

    TestAppFolder folder(TestAppFolder::kNothing);
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("compquestions.que"))));
    const QuestionBankRead read = LoadQuestionBank(false, QString());
    EXPECT_FALSE(read.genericRead);
    EXPECT_TRUE(read.questions.isEmpty());
}

// The handlers' rules. Each case starts in a mode with both lists given, runs one handler with
// the answer the user gives, and ends with the lists and mode given.
TEST(QuestionLists, HandlersMoveQuestionsBetweenTheLists)
{
    using Mode = QuestionMode;
    enum class Handler { AddBank, AddOwn, Remove };
    const QString confirmAdd = kAddQuestionConfirmation;
    const QString confirmRemove = kRemoveQuestionConfirmation;
    // In the first row B? at row 1 leaves the bank [A?, B?, C?] and joins the end of [W?], and the
    // mode goes from Picking to Idle. A No, or nothing usable to move, leaves lists and mode
    // alone, and Remove never changes the mode. The duplicate row picks the second A? at row 2 and
    // expects [A?, B?]; removal by text would take the first one and leave [B?, A?].
    const struct {
        const char* name;
        Mode mode;
        QStringList bank, worksheet;
        Handler handler;
        int row;          // the selected row, -1 for none
        const char* text; // Text1 for AddOwn
        // Left empty where the handler must not ask anything. A row that gives an answer must also
        // name the message in shown, since the checks below want the answer used up and the
        // message recorded.
        std::optional<Answer> answer;
        QString shown; // the one message shown, if any
        bool moved;
        QStringList bankAfter, worksheetAfter;
        Mode modeAfter;
    } cases[] = {
        {"bank question moves to the end of the worksheet list", Mode::Picking, list({"A?", "B?", "C?"}), list({"W?"}),
         Handler::AddBank, 1, "", Answer::Yes, confirmAdd, true, list({"A?", "C?"}), list({"W?", "B?"}), Mode::Idle},
        {"No to adding a bank question", Mode::Picking, list({"A?", "B?"}), list({"W?"}), Handler::AddBank, 0, "",
         Answer::No, confirmAdd, false, list({"A?", "B?"}), list({"W?"}), Mode::Picking},
        {"bank question with nothing selected",
         Mode::Picking,
         list({"A?"}),
         {},
         Handler::AddBank,
         -1,
         "",
         {},
         {},
         false,
         list({"A?"}),
         {},
         Mode::Picking},
        {"bank row past the end counts as nothing selected",
         Mode::Picking,
         list({"A?"}),
         {},
         Handler::AddBank,
         1,
         "",
         {},
         {},
         false,
         list({"A?"}),
         {},
         Mode::Picking},
        {"empty bank entry",
         Mode::Picking,
         list({"A?", "", "B?"}),
         {},
         Handler::AddBank,
         1,
         "",
         {},
         {},
         false,
         list({"A?", "", "B?"}),
         {},
         Mode::Picking},
        {"duplicate bank entries: only the selected one moves",
         Mode::Picking,
         list({"A?", "B?", "A?"}),
         {},
         Handler::AddBank,
         2,
         "",
         Answer::Yes,
         confirmAdd,
         true,
         list({"A?", "B?"}),
         list({"A?"}),
         Mode::Idle},
        {"own question goes to the end of the worksheet list", Mode::Writing, list({"A?"}), list({"W?"}),
         Handler::AddOwn, -1, "Why did it rain?", Answer::Yes, confirmAdd, true, list({"A?"}),
         list({"W?", "Why did it rain?"}), Mode::Idle},
        {"own question kept as typed",
         Mode::Writing,
         {},
         {},
         Handler::AddOwn,
         -1,
         "  spaced  ",
         Answer::Yes,
         confirmAdd,
         true,
         {},
         list({"  spaced  "}),
         Mode::Idle},
        {"No to adding an own question",
         Mode::Writing,
         {},
         list({"W?"}),
         Handler::AddOwn,
         -1,
         "Mine?",
         Answer::No,
         confirmAdd,
         false,
         {},
         list({"W?"}),
         Mode::Writing},
        {"nothing typed", Mode::Writing, {}, {}, Handler::AddOwn, -1, "", {}, {}, false, {}, {}, Mode::Writing},
        {"removed question goes to the end of the bank", Mode::Idle, list({"A?"}), list({"W1?", "W2?", "W3?"}),
         Handler::Remove, 1, "", Answer::Yes, confirmRemove, true, list({"A?", "W2?"}), list({"W1?", "W3?"}),
         Mode::Idle},
        {"removing while picking keeps picking",
         Mode::Picking,
         list({"A?"}),
         list({"W?"}),
         Handler::Remove,
         0,
         "",
         Answer::Yes,
         confirmRemove,
         true,
         list({"A?", "W?"}),
         {},
         Mode::Picking},
        {"removing while writing keeps writing",
         Mode::Writing,
         {},
         list({"W?"}),
         Handler::Remove,
         0,
         "",
         Answer::Yes,
         confirmRemove,
         true,
         list({"W?"}),
         {},
         Mode::Writing},
        {"No to removing", Mode::Idle, list({"A?"}), list({"W?"}), Handler::Remove, 0, "", Answer::No, confirmRemove,
         false, list({"A?"}), list({"W?"}), Mode::Idle},
        {"removing with nothing selected", Mode::Idle, list({"A?"}), list({"W?"}), Handler::Remove, -1, "", Answer::Ok,
         kRemoveNothingSelected, false, list({"A?"}), list({"W?"}), Mode::Idle},
        {"removing from an empty list",
         Mode::Picking,
         list({"A?"}),
         {},
         Handler::Remove,
         0,
         "",
         Answer::Ok,
         kRemoveNothingSelected,
         false,
         list({"A?"}),
         {},
         Mode::Picking},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServices s;
        // The answer has to be queued before the handler runs, because the handler asks its
        // question during the call.
        if (c.answer)
            s->answer(*c.answer);
        QuestionLists lists;
        lists.setBank(c.bank);
        // Fills the worksheet list through its model, so the starting state needs no
        // confirmations; questions() reads the same list back below.
        lists.List2()->setStringList(c.worksheet);
        // Idle needs no call, as a new QuestionLists starts in that mode.
        if (c.mode == Mode::Picking)
            lists.ShowBankChoice();
        else if (c.mode == Mode::Writing)
            lists.ShowOwnQuestionEntry();

        bool moved = false;
        switch (c.handler) {
        case Handler::AddBank:
            moved = lists.AddBankQuestion(c.row);
            break;
        case Handler::AddOwn:
            moved = lists.AddOwnQuestion(QString::fromUtf8(c.text));
            break;
        case Handler::Remove:
            moved = lists.RemoveQuestion(c.row);
            break;
        }

        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(lists.bank(), c.bankAfter) << str(lists.bank());
        EXPECT_EQ(lists.questions(), c.worksheetAfter) << str(lists.questions());
        EXPECT_EQ(lists.mode(), c.modeAfter);
        // Catches a handler that moved a question without asking: its queued answer would still be
        // here.
        EXPECT_EQ(s->pendingAnswers(), 0);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(s->messages().isEmpty()) << str(s->messageTexts());
        } else {
            // An ASSERT, since the lines after it read element 0.
            ASSERT_EQ(s->messages().size(), 1);
            EXPECT_EQ(s->messages()[0].text, c.shown);
            EXPECT_EQ(s->messages()[0].title, kAppTitle);
            // Removing with nothing selected only informs the user, so it has a single Ok button;
            // both confirmations offer Yes and No. Adding with nothing selected shows no message
            // at all, which the branch above covers.
            EXPECT_EQ(s->messages()[0].buttons, c.shown == kRemoveNothingSelected ? Buttons::Ok : Buttons::YesNo);
        }
    }
}

TEST(QuestionLists, ARemovedOwnQuestionCanBePickedFromTheBank)
{
    TestServices s;
    // One Yes for each of the four moves below: add Mine?, add Bank?, remove Mine?, add Mine?
    // again.
    s->answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Yes);
    QuestionLists lists;
    lists.setBank(list({"Bank?"}));
    lists.ShowOwnQuestionEntry();
    ASSERT_TRUE(lists.AddOwnQuestion(QStringLiteral("Mine?")));
    // A confirmed add puts the mode back to Idle, so the bank choice is opened again before each
    // pick.
    lists.ShowBankChoice();
    ASSERT_TRUE(lists.AddBankQuestion(0));
    EXPECT_EQ(lists.questions(), list({"Mine?", "Bank?"}));

    // Row 0 of the worksheet is Mine?, the question the user wrote. The bank was emptied by the
    // pick before, so Mine? becomes its only entry and can be picked at row 0; it returns behind
    // Bank?, which reverses the order seen above.
    ASSERT_TRUE(lists.RemoveQuestion(0));
    EXPECT_EQ(lists.bank(), list({"Mine?"}));
    lists.ShowBankChoice();
    ASSERT_TRUE(lists.AddBankQuestion(0));
    EXPECT_EQ(lists.questions(), list({"Bank?", "Mine?"}));
    EXPECT_TRUE(lists.bank().isEmpty());
}

TEST(QuestionLists, ModesFollowTheButtonsAndTheCancels)
{
    using Mode = QuestionMode;
    // The handlers are held as member pointers, so a row can only name a method that takes no
    // arguments and returns nothing.
    const struct {
        Mode from;
        void (QuestionLists::*handler)();
        Mode to;
    } cases[] = {
        {Mode::Idle, &QuestionLists::ShowBankChoice, Mode::Picking},
        {Mode::Idle, &QuestionLists::ShowOwnQuestionEntry, Mode::Writing},
        {Mode::Picking, &QuestionLists::CancelBankChoice, Mode::Idle},
        {Mode::Writing, &QuestionLists::CancelOwnQuestion, Mode::Idle},
    };
    for (const auto& c : cases) {
        QuestionLists lists;
        lists.setBank(list({"A?"}));
        lists.List2()->setStringList(list({"W?"}));
        if (c.from == Mode::Picking)
            lists.ShowBankChoice();
        if (c.from == Mode::Writing)
            lists.ShowOwnQuestionEntry();
        (lists.*c.handler)();
        EXPECT_EQ(lists.mode(), c.to);
        // A cancel changes no list.
        EXPECT_EQ(lists.bank(), list({"A?"}));
        EXPECT_EQ(lists.questions(), list({"W?"}));
    }
}

// The question files delivered with the program.
TEST(DeliveredQuestions, GenericBankHoldsAtLeastThirtyDistinctQuestions)
{
    // QUILLORA_SOURCE_DIR has to be defined as a string literal, because it is joined to the rest
    // of the path at compile time. The result is tested before it is dereferenced, as a failed
    // read gives no list.
    const auto generic = questionbank::readFile(QStringLiteral(QUILLORA_SOURCE_DIR "/data/compquestions.que"));
    ASSERT_TRUE(generic);
    EXPECT_GE(generic->size(), 30);
    // removeDuplicates changes the list it is called on and returns how many entries it took out,
    // so it runs on a copy and 0 means that all are distinct.
    EXPECT_EQ(QStringList(*generic).removeDuplicates(), 0);
    for (const QString& q : *generic) {
        EXPECT_FALSE(q.trimmed().isEmpty());
        // Lines are decoded without trimming, so a stray space in the data file would reach the
        // list the user picks from.
        EXPECT_EQ(q, q.trimmed());
        EXPECT_TRUE(q.endsWith(u'?') || q.endsWith(u'.')) << q.toStdString();
    }
}

TEST(DeliveredQuestions, EveryPassageQuestionFileBelongsToAPassageAndReads)
{
    const QDir passages(QStringLiteral(QUILLORA_SOURCE_DIR "/data/passages"));
    const QStringList files = passages.entryList({QStringLiteral("*.que")}, QDir::Files);
    // Without this check a wrong path or an empty folder would let the loop run zero times and the
    // test pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        // entryList gives bare names, so filePath adds the folder again. "story.que" loses its
        // last four characters and becomes "story.rtf"; passageQuestionFile must then lead back to
        // the same .que file, or the program would not find it for that passage.
        const QString rtf = passages.filePath(name.chopped(4) + QStringLiteral(".rtf"));
        EXPECT_TRUE(QFile::exists(rtf));
        EXPECT_EQ(questionbank::passageQuestionFile(rtf), passages.filePath(name));
        const auto questions = questionbank::readFile(passages.filePath(name));
        ASSERT_TRUE(questions);
        EXPECT_FALSE(questions->isEmpty());
        // A blank line would be kept as an entry when loaded, and an empty entry in the bank
        // cannot be moved to the worksheet.
        for (const QString& q : *questions)
            EXPECT_FALSE(q.trimmed().isEmpty()) << "no blank entries in a delivered file";
    }
}
