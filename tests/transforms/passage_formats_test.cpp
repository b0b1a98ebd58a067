// PrevBox keeps the passage's formats through the options: each character in the format of the
// character it came from, each paragraph in the format of the paragraph it came from.
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Proofreading.h"
#include "transforms/Random.h"

#include "support/TestServices.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A title (18 pt bold, centred), an empty paragraph (12 pt), a paragraph with italic and
// coloured words, a right-aligned one in Arial, and an indented last one.
const QByteArray kPassage = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
                            "{\\colortbl;\\red200\\green0\\blue0;}"
                            "\\pard\\qc\\f0\\fs36\\b The Dancing Bees\\b0\\par"
                            "\\pard\\fs24\\par"
                            "\\pard\\fs24 Honey bees tell each other where the {\\i flowers} are. A bee that "
                            "found {\\cf1 food} dances a small circle on the comb.\\par"
                            "\\pard\\qr\\f1\\fs20 Other bees follow the dance and fly out.\\par"
                            "\\pard\\li720\\f0\\fs28 The hive is fed for another day.\\par}";

// What a character looks like.
struct Look {
    QString family;
    double size;
    bool bold, italic;
    QRgb color;
    bool operator==(const Look&) const = default;
};

Look lookOf(const QTextCharFormat& f, const QTextDocument& doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    return {families.value(0, doc.defaultFont().family()),
            f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF(), f.fontWeight() >= QFont::Bold,
            f.fontItalic(), f.foreground().color().rgb()};
}

// The look of each character of the plain text (paragraph breaks: their paragraph's mark).
std::vector<Look> looks(const QTextDocument& doc)
{
    std::vector<Look> out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const Look look = lookOf(it.fragment().charFormat(), doc);
            out.insert(out.end(), size_t(it.fragment().length()), look);
        }
        if (block.next().isValid())
            out.push_back(lookOf(block.charFormat(), doc));
    }
    return out;
}

// Each paragraph's alignment, left indent and mark (the look an empty paragraph has).
struct Paragraph {
    Qt::Alignment alignment;
    double indent;
    Look mark;
    bool operator==(const Paragraph&) const = default;
};

std::vector<Paragraph> paragraphs(const QTextDocument& doc)
{
    std::vector<Paragraph> out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        out.push_back({block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, block.blockFormat().leftMargin(),
                       lookOf(block.charFormat(), doc)});
    return out;
}

// The passage as loaded, to compare with.
struct Source {
    std::vector<Look> chars;
    std::vector<Paragraph> paragraphs;
    QString text;
};

Source loaded()
{
    RichTextBox box;
    EXPECT_TRUE(box.loadRtf(kPassage));
    return {looks(*box.document()), paragraphs(*box.document()), box.plainText()};
}

// Checks PrevBox against the source through the mark map: a character with an origin looks as
// that character did, one without looks as the character before it; a paragraph takes the
// format of the paragraph its break came from.
void expectFormatsFollowTheMap(PassageBoxes& boxes, const Source& source)
{
    const QString text = boxes.PrevBox.plainText();
    const std::vector<int>& map = boxes.markMap();
    const std::vector<Look> now = looks(*boxes.PrevBox.document());
    ASSERT_EQ(now.size(), size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int o = map[size_t(i)];
        if (o != PassageBoxes::kNoOrigin) {
            ASSERT_EQ(now[size_t(i)], source.chars[size_t(o)]) << "character " << i << " from " << o;
        } else if (i > 0 && text[i - 1] != u'\n') {
            ASSERT_EQ(now[size_t(i)], now[size_t(i - 1)]) << "inserted character " << i;
        } else {
            // At a paragraph's start: as the first character after it that has an origin.
            qsizetype j = i + 1;
            while (j < text.size() && text[j] != u'\n' && map[size_t(j)] == PassageBoxes::kNoOrigin)
                ++j;
            if (j < text.size() && text[j] != u'\n') {
                ASSERT_EQ(now[size_t(i)], source.chars[size_t(map[size_t(j)])]) << "inserted character " << i;
            }
        }
    }
    const auto sourceParagraphOf = [&](int o) { return size_t(source.text.left(o).count(u'\n')); };
    const std::vector<Paragraph> paragraphsNow = paragraphs(*boxes.PrevBox.document());
    ASSERT_EQ(paragraphsNow.size(), size_t(text.count(u'\n') + 1));
    size_t from = 0;
    for (qsizetype i = 0; i < text.size() && text[i] != u'\n'; ++i) {
        if (map[size_t(i)] != PassageBoxes::kNoOrigin) {
            from = sourceParagraphOf(map[size_t(i)]);
            break;
        }
    }
    EXPECT_EQ(paragraphsNow[0], source.paragraphs[from]) << "paragraph 0";
    size_t k = 1;
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1), ++k) {
        if (map[size_t(i)] != PassageBoxes::kNoOrigin)
            from = sourceParagraphOf(map[size_t(i)]) + 1;
        EXPECT_EQ(paragraphsNow[k], source.paragraphs[from]) << "paragraph " << k;
    }
}

} // namespace

TEST(PassageFormats, PrevBoxKeepsEachCharactersFormatThroughTheOptions)
{
    struct Case {
        const char* name;
        std::function<bool(PassageBoxes&)> press;
    };
    const Case cases[] = {
        {"blank every 3rd word", [](PassageBoxes& b) { return BlankEveryNth(b, QStringLiteral("3rd")); }},
        {"blank long words", [](PassageBoxes& b) { return BlankLongWords(b, QStringLiteral("5")); }},
        {"misspell every 2nd word", [](PassageBoxes& b) { return MisspellEveryNth(b, QStringLiteral("2nd")); }},
        {"remove all capitals", [](PassageBoxes& b) { return RemoveAllCapitals(b); }},
        {"remove all punctuation", [](PassageBoxes& b) { return RemoveAllPunctuation(b); }},
        {"add punctuation",
         [](PassageBoxes& b) { return AddRandomPunctuation(b, QStringLiteral("4"), QStringLiteral(",")); }},
        {"remove words", [](PassageBoxes& b) { return RemoveRandomWords(b, QStringLiteral("3")); }},
        {"rearrange words", [](PassageBoxes& b) { return RearrangeRandomWords(b, QStringLiteral("2")); }},
        {"several in a row",
         [](PassageBoxes& b) {
             return MisspellEveryNth(b, QStringLiteral("4th")) && CapitalizeRandomWords(b, QStringLiteral("3"))
                    && RemoveRandomWords(b, QStringLiteral("2")) && BlankEveryNth(b, QStringLiteral("5th"));
         }},
    };
    const Source source = loaded();
    for (bool shown : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (shown ? " (shown)" : " (hidden)"));
            // Two random swaps can undo each other: a fixed seed keeps the case one that changes the text.
            randomgen::FixedSeed seed(1);
            TestServices s;
            s->answer(Services::Answer::Ok);
            PassageBoxes boxes;
            if (shown)
                boxes.PrevBox.document()->documentLayout(); // a window lays its document out
            ASSERT_TRUE(boxes.loadPassageRtf(kPassage));
            ASSERT_TRUE(c.press(boxes));
            ASSERT_NE(boxes.PrevBox.plainText(), source.text);
            expectFormatsFollowTheMap(boxes, source);
        }
    }
}

// A blank takes the format of the word it replaces: italic and coloured words stay so.
TEST(PassageFormats, BlanksTakeTheFormatOfTheirWord)
{
    PassageBoxes boxes;
    ASSERT_TRUE(boxes.loadPassageRtf(kPassage));
    ASSERT_TRUE(BlankLongWords(boxes, QStringLiteral("4")));
    const QString text = boxes.PrevBox.plainText();
    for (const char* word : {"flowers", "food"}) {
        const qsizetype at = loaded().text.indexOf(QLatin1String(word));
        ASSERT_GE(at, 0);
        const QString blank(qsizetype(strlen(word)), u'_');
        EXPECT_EQ(text.mid(at, blank.size()), blank) << word;
        boxes.PrevBox.select(int(at), int(blank.size()));
        const RichTextBox::CharFormat f = boxes.PrevBox.selectionFormat();
        EXPECT_EQ(f.italic, std::string(word) == "flowers") << word;
        EXPECT_EQ(f.color, std::string(word) == "food" ? QColor(200, 0, 0) : QColor(Qt::black)) << word;
    }
    // The title's blanks are 18 pt bold like the title.
    boxes.PrevBox.select(0, 3);
    EXPECT_EQ(boxes.PrevBox.selectionFormat().size, 18);
    EXPECT_EQ(boxes.PrevBox.selectionFormat().bold, true);
}

// Typing by hand in PrevBox keeps working, and the next option keeps the passage's formats
// around what was typed; "Undo All Changes" gives the passage back as it was loaded.
TEST(PassageFormats, TypingAndUndoAllKeepThePassagesFormats)
{
    const Source source = loaded();
    TestServices s;
    PassageBoxes boxes;
    boxes.PrevBox.document()->documentLayout();
    ASSERT_TRUE(boxes.loadPassageRtf(kPassage));
    QTextCursor typing(boxes.PrevBox.document());
    typing.setPosition(int(source.text.indexOf(QStringLiteral("Honey"))));
    typing.insertText(QStringLiteral("Busy "));
    ASSERT_TRUE(BlankEveryNth(boxes, QStringLiteral("2nd")));
    EXPECT_TRUE(boxes.PrevBox.plainText().contains(QStringLiteral("Busy ")));
    expectFormatsFollowTheMap(boxes, source);

    boxes.undoAll();
    EXPECT_EQ(boxes.PrevBox.plainText(), source.text);
    EXPECT_EQ(looks(*boxes.PrevBox.document()), source.chars);
    EXPECT_EQ(paragraphs(*boxes.PrevBox.document()), source.paragraphs);
}

// A plain passage (clipboard, typed) stays in the box's own format, as before.
TEST(PassageFormats, APlainPassageStaysPlain)
{
    PassageBoxes boxes;
    boxes.setPlainPassage(QStringLiteral("Bees dance.\nThey fly."));
    ASSERT_TRUE(BlankEveryNth(boxes, QStringLiteral("2nd")));
    EXPECT_EQ(boxes.PrevBox.plainText(), QStringLiteral("Bees _____.\nThey ___."));
    boxes.PrevBox.selectAll();
    const RichTextBox::CharFormat f = boxes.PrevBox.selectionFormat();
    EXPECT_EQ(f.fontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(f.size, 12);
    EXPECT_EQ(f.bold, false);
}
