#include "app/AppState.h"
#include "support/TestAppFolder.h"
#include "transforms/PassageBoxes.h"
#include "wizard/PassageLoad.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using passageload::Outcome;

namespace {
std::optional<bool> boldAt(RichTextBox& box, int index)
{
    box.select(index, 1);
    return box.selectionFormat().bold;
}

void putOnClipboard(const QString& text, const QString& html = {})
{
    auto* mime = new QMimeData;
    mime->setText(text);
    if (!html.isEmpty())
        mime->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(mime);
}
} // namespace

TEST(PassageLoad, ClipboardArrivesAsPlainTextInBothBoxes)
{
    putOnClipboard(QStringLiteral("Rain fell on the hills.\nThe river rose."),
                   QStringLiteral("<b>Rain</b> fell on the hills.<br>The river rose."));
    PassageBoxes boxes;
    EXPECT_EQ(passageload::load(boxes, PassageOrigin::Clipboard, {}), Outcome::Loaded);
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Rain fell on the hills.\nThe river rose."));
    EXPECT_EQ(boxes.OrigBox.plainText(), boxes.PrevBox.plainText());
    // The bold of the copied text is not taken over; the boxes' own font shows.
    for (RichTextBox* box : {&boxes.PrevBox, &boxes.OrigBox}) {
        EXPECT_EQ(boldAt(*box, 0), false);
        box->selectAll();
        EXPECT_EQ(box->selectionFormat().fontName, QStringLiteral("Times New Roman"));
        EXPECT_EQ(box->selectionFormat().size, 12.0);
    }
}

TEST(PassageLoad, EmptyClipboardGivesAnEmptyPassage)
{
    QGuiApplication::clipboard()->clear();
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("left over"));
    EXPECT_EQ(passageload::load(boxes, PassageOrigin::Clipboard, {}), Outcome::Loaded);
    EXPECT_EQ(boxes.PrevBox.plainText(), QString());
    EXPECT_EQ(boxes.OrigBox.plainText(), QString());
}

TEST(PassageLoad, TypedAndUnknownSourcesStartTypingWithEmptyBoxes)
{
    for (PassageOrigin source : {PassageOrigin::Typed, PassageOrigin::None, PassageOrigin(7)}) {
        SCOPED_TRACE(int(source));
        PassageBoxes boxes;
        boxes.setPlainPassage(QStringLiteral("left over"));
        EXPECT_EQ(passageload::load(boxes, source, QStringLiteral("/nowhere.rtf")), Outcome::Typing);
        EXPECT_TRUE(boxes.PrevBox.plainText().isEmpty());
        EXPECT_TRUE(boxes.OrigBox.plainText().isEmpty());
    }
}

TEST(PassageLoad, PassageFileKeepsItsBoldInBothBoxes)
{
    TestAppFolder folder;
    PassageBoxes boxes;
    ASSERT_EQ(passageload::load(boxes, PassageOrigin::IncludedFile, folder.passage(QStringLiteral("fable.rtf"))),
              Outcome::Loaded);
    for (RichTextBox* box : {&boxes.PrevBox, &boxes.OrigBox}) {
        const QString text = box->plainText();
        ASSERT_TRUE(text.startsWith(QStringLiteral("The Fox and the Grapes\nA hungry fox saw some grapes")))
            << text.toStdString();
        EXPECT_EQ(boldAt(*box, 0), true) << "the bold title";
        EXPECT_EQ(boldAt(*box, text.indexOf(QStringLiteral("grapes"))), true);
        EXPECT_EQ(boldAt(*box, text.indexOf(QStringLiteral("hungry"))), false);
        box->select(text.indexOf(QStringLiteral("fox")), 3);
        EXPECT_EQ(box->selectionFormat().italic, true);
    }
}

TEST(PassageLoad, UnreadablePassageFileFailsAndKeepsTheBoxes)
{
    TestAppFolder folder;
    std::vector<QString> files = {folder.passage(QStringLiteral("notrtf.rtf")),
                                  folder.passage(QStringLiteral("gone.rtf"))};
#ifdef Q_OS_UNIX
    // A pipe named like a passage would keep the screen waiting for ever: it is not opened.
    const QString fifo = folder.passage(QStringLiteral("pipe.rtf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    files.push_back(fifo);
    files.push_back(QStringLiteral("/dev/zero"));
#endif
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        PassageBoxes boxes;
        boxes.setPlainPassage(QStringLiteral("what the user had"));
        EXPECT_EQ(passageload::load(boxes, PassageOrigin::IncludedFile, file), Outcome::Failed);
        EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("what the user had"));
        EXPECT_EQ(boxes.OrigBox.plainText(), QStringLiteral("what the user had"));
    }
    EXPECT_EQ(passageload::openFailureText(folder.passage(QStringLiteral("notrtf.rtf"))),
              QStringLiteral("The passage file could not be opened: notrtf.rtf"));
}

// A passage over 10 MB is refused before it is read whole, from a file or the clipboard, and
// the boxes keep what they had; exactly 10 MB is taken in.
TEST(PassageLoad, PassagesOverTenMegabytesAreRefused)
{
    TestAppFolder folder;
    const QByteArray overLimit = "{\\rtf1 " + QByteArray(passageload::kMaxPassageBytes, ' ') + "}";
    QFile big(folder.passage(QStringLiteral("big.rtf")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(overLimit);
    big.close();
    EXPECT_EQ(passageload::kMaxPassageBytes, 10 * 1024 * 1024);
    EXPECT_EQ(passageload::kTooLongText,
              QStringLiteral("This passage is too long: passages of up to 10 MB can be used."));

    struct Case {
        const char* name;
        PassageOrigin source;
        QString clipboard;
        QString file;
    };
    const Case cases[] = {
        {"file", PassageOrigin::IncludedFile, QString(), big.fileName()},
        {"clipboard, ASCII", PassageOrigin::Clipboard, QString(passageload::kMaxPassageBytes + 1, u'a'), QString()},
        // 4 million characters are 12 million bytes of UTF-8.
        {"clipboard, UTF-8 bytes count", PassageOrigin::Clipboard, QString(4'000'000, QChar(0x2603)), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putOnClipboard(c.clipboard);
        PassageBoxes boxes;
        boxes.setPlainPassage(QStringLiteral("what the user had"));
        EXPECT_EQ(passageload::load(boxes, c.source, c.file), Outcome::TooLong);
        EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("what the user had"));
        EXPECT_EQ(boxes.OrigBox.plainText(), QStringLiteral("what the user had"));
    }

    putOnClipboard(QString(passageload::kMaxPassageBytes, u'a'));
    PassageBoxes boxes;
    EXPECT_EQ(passageload::load(boxes, PassageOrigin::Clipboard, {}), Outcome::Loaded);
    EXPECT_EQ(boxes.PrevBox.length(), passageload::kMaxPassageBytes);
}

// The passage loader and the tool tell RTF by the same rule: a byte-order mark and white space
// may come before "{\\rtf".
TEST(PassageLoad, RtfAfterAMarkOrWhiteSpaceLoads)
{
    TestAppFolder folder;
    const QByteArray rtf = "{\\rtf1\\ansi {\\b Bold} words.}";
    for (const QByteArray& lead : {QByteArray("\xEF\xBB\xBF"), QByteArray(" \r\n\t"), QByteArray("\xEF\xBB\xBF\n")}) {
        QFile file(folder.passage(QStringLiteral("lead.rtf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lead + rtf);
        file.close();
        PassageBoxes boxes;
        EXPECT_EQ(passageload::load(boxes, PassageOrigin::IncludedFile, file.fileName()), Outcome::Loaded);
        EXPECT_EQ(boxes.OrigBox.plainText(), QStringLiteral("Bold words."));
        EXPECT_EQ(boldAt(boxes.PrevBox, 0), true);
    }
}
