#include "platform/TextDecoding.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return bytes;
}

} // namespace

TEST(TextDecoding, EightBitFilesAreUtf8WhenValidElseWindows1252)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("plain")},
        {"na\xc3\xafve \xe2\x80\x9cq\xe2\x80\x9d", QStringLiteral("na\u00efve \u201cq\u201d")},
        {"caf\xe9", QStringLiteral("caf\u00e9")},
        // The bytes 0x80 to 0x9F are Windows-1252's own characters, not C1 controls.
        {"\x93quoted\x94 \x80 \x85 \x99", QStringLiteral("\u201cquoted\u201d \u20ac \u2026 \u2122")},
        {"\x81\x8d\x8f\x90\x9d", QStringLiteral("\u0081\u008d\u008f\u0090\u009d")},
        // One bad byte makes the whole text Windows-1252, even the valid UTF-8 part.
        {"\xc3\xaf \xff", QStringLiteral("\u00c3\u00af \u00ff")},
        {"line\r\nend\r", QStringLiteral("line\r\nend\r")},
        {QByteArray("a\0b", 3), QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textdecoding::fromEightBit(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST(TextDecoding, Windows1252BytesComeBackFromTheirCharacters)
{
    // Every assigned byte is the one its character is written as; the five unassigned bytes
    // are never written, nor are characters the code page lacks.
    const QByteArray unassigned("\x81\x8d\x8f\x90\x9d");
    for (int b = 0; b < 256; ++b) {
        QString text;
        textdecoding::appendWindows1252(QByteArray(1, char(b)), text);
        ASSERT_EQ(text.size(), 1);
        const int expected = unassigned.contains(char(b)) ? -1 : b;
        EXPECT_EQ(textdecoding::windows1252Byte(text[0].unicode()), expected) << b;
    }
    for (const char16_t c : {u'\u0100', u'\u2603', u'\uFFFD', u'\u0080', u'\u0099'})
        EXPECT_EQ(textdecoding::windows1252Byte(c), -1) << int(c);
    QString text = QStringLiteral("kept ");
    textdecoding::appendWindows1252("\x80\x99", text);
    EXPECT_EQ(text, QStringLiteral("kept \u20ac\u2122"));
}

TEST(TextDecoding, PlainTextFollowsTheByteOrderMarkThenUtf8ThenWindows1252)
{
    const QString sample = QStringLiteral("Caf\u00e9 \u201cdog\u201d \U0001F680\nnext");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"UTF-8", sample.toUtf8(), sample},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + sample.toUtf8(), sample},
        {"UTF-16LE with its mark", utf16(sample, false), sample},
        {"UTF-16BE with its mark", utf16(sample, true), sample},
        {"Windows-1252",
         "Caf\xe9 \x93"
         "dog\x94\nnext",
         QStringLiteral("Caf\u00e9 \u201cdog\u201d\nnext")},
        // A UTF-8 mark before bytes that are not UTF-8 still means UTF-8.
        {"a UTF-8 mark decides",
         "\xEF\xBB\xBF"
         "caf\xe9",
         QStringLiteral("caf\uFFFD")},
        {"empty", "", QString()},
        {"only a mark", "\xFF\xFE", QString()},
        {"CR LF line ends", "one\r\ntwo\r\n", QStringLiteral("one\ntwo\n")},
        {"lone CR line ends", "one\rtwo\r", QStringLiteral("one\ntwo\n")},
        {"CR LF in UTF-16", utf16(QStringLiteral("a\r\nb\r"), false), QStringLiteral("a\nb\n")},
        {"CR CR LF", "a\r\r\nb", QStringLiteral("a\n\nb")},
    };
    for (const Case& c : cases) {
        const QString text = textdecoding::fromPlainText(c.bytes);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_FALSE(text.contains(QChar(0))) << c.name;
    }
}

TEST(TextDecoding, RtfIsRecognisedAfterAMarkAndWhiteSpaceOnly)
{
    struct Case {
        QByteArray bytes;
        bool rtf;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi hi}", true},
        {"\xEF\xBB\xBF{\\rtf1 hi}", true},
        {"  \t\r\n{\\rtf1 hi}", true},
        {"\xEF\xBB\xBF \r\n{\\rtf", true},
        {"{\\rtf", true},
        {"", false},
        {"{\\rt", false},
        {"{\\RTF1 hi}", false},
        {"x{\\rtf1 hi}", false},
        {" \xEF\xBB\xBF{\\rtf1 hi}", false}, // a mark counts only at the very start
        {"\xFF\xFE{\0\\\0r\0t\0f\0", false},
        {"{ \\rtf1 hi}", false},
        {"plain text that mentions {\\rtf1 later", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textdecoding::isRtf(c.bytes), c.rtf) << c.bytes.toStdString();
}

TEST(TextDecoding, ReadingStopsJustPastTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("passage.txt"));
    struct Case {
        qint64 size;
        qint64 limit;
        textdecoding::ReadResult result;
        qint64 kept;
    };
    using R = textdecoding::ReadResult;
    const Case cases[] = {
        {0, 10, R::Read, 0},
        {10, 10, R::Read, 10},
        {11, 10, R::TooLarge, 11},
        {300000, 200000, R::TooLarge, 200001},
        {200000, 200000, R::Read, 200000},
    };
    for (const Case& c : cases) {
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(QByteArray(c.size, 'x'));
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes;
        EXPECT_EQ(textdecoding::readAtMost(in, c.limit, &bytes), c.result) << c.size;
        EXPECT_EQ(bytes.size(), c.kept) << c.size;
    }
}

#ifdef Q_OS_UNIX
TEST(TextDecoding, AnEndlessDeviceIsRefusedNotReadForever)
{
    QFile zero(QStringLiteral("/dev/zero"));
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
    QByteArray bytes;
    EXPECT_EQ(textdecoding::readAtMost(zero, 1000000, &bytes), textdecoding::ReadResult::TooLarge);
    EXPECT_EQ(bytes.size(), 1000001);
}
#endif

// The code pages RTF names in its header are read with our own tables, so a Mac or DOS file
// reads the same on a Qt without ICU: characters chosen from each, and every byte where Qt
// has a converter of its own to compare with.
TEST(TextDecoding, MacAndDosCodePagesReadWithOurTables)
{
    struct Case {
        int codePage;
        const char* icuName;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {10000, "macintosh",
         "\x80pfel \x86"
         "ber Flu\xa7 \xae\xbf \xd2q\xd3 \xc9 \xd0\xd1 \xa5 5\xdb \xf0",
         QStringLiteral("Äpfel Über Fluß Æø “q” … –— • 5€ \uF8FF")},
        {437, "IBM437",
         "\x90t\x82 \x87"
         "a \x9c \xe1 \xb3\xc4\xda \xfe",
         QStringLiteral("Été ça £ ß │─┌ ■")},
        {850, "IBM850", "\x90t\x82 \x9b \xd0 \xb5\xc6 \xe7 \x9e", QStringLiteral("Été ø ð Áã þ ×")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_TRUE(textdecoding::hasOwnTable(c.codePage));
        QString text;
        textdecoding::appendCodePage(c.bytes, c.codePage, text);
        EXPECT_EQ(text, c.text);

        QByteArray everyByte; // but 0x7F, which ICU's DOS tables swap with the control 0x1A
        for (int b = 0x20; b < 0x100; ++b)
            everyByte += b == 0x7F ? ' ' : char(b);
        QStringDecoder icu(c.icuName, QStringDecoder::Flag::Stateless);
        if (!icu.isValid())
            continue;
        QString ours;
        textdecoding::appendCodePage(everyByte, c.codePage, ours);
        EXPECT_EQ(ours, QString(icu.decode(everyByte)));
    }
    EXPECT_TRUE(textdecoding::hasOwnTable(1252));
    EXPECT_FALSE(textdecoding::hasOwnTable(1251)) << "Qt's converters read the others";
}
