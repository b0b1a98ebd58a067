// Our files in a real word processor, and its files in our reader. LibreOffice runs headless
// with a profile of its own; each test converts all its files in one soffice call.
#include "platform/RichTextBox.h"
#include "RtfTestDocuments.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LibreOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        soffice_ = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice_.isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/setup.sh installs libreoffice-writer-nogui";
        ASSERT_TRUE(dir_.isValid());
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Converts the files into outFolder (under the temporary folder) with one soffice run.
    void convert(const QStringList& files, const QString& format, const QString& outFolder)
    {
        QStringList args{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                         QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(path(QStringLiteral("profile"))).toString(),
                         QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), path(outFolder)};
        args += files;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(soffice_, args);
        ASSERT_TRUE(p.waitForFinished(240000)) << "soffice did not finish";
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().constData();
    }

    QByteArray contents(const QString& name) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    }

    QString save(RichTextBox& box, const QString& name)
    {
        const QString file = path(name);
        QString error;
        EXPECT_TRUE(box.saveRtfFile(file, &error)) << error.toStdString();
        return file;
    }

    QString soffice_;
    QTemporaryDir dir_;
};

// A key-like passage: long paragraphs with every tenth word bold.
void buildKey(RichTextBox& box)
{
    QStringList words;
    for (int i = 0; i < 120; ++i)
        words << QStringLiteral("word%1").arg(i);
    box.setPlainText(words.mid(0, 60).join(u' ') + u'\n' + words.mid(60).join(u' '));
    const QString text = box.plainText();
    box.beginBulkEdit();
    for (int i = 0; i < 120; i += 10) {
        const QString w = QStringLiteral("word%1").arg(i);
        box.setBold(int(text.indexOf(w + (i == 59 ? u'\n' : u' '))), int(w.size()), true);
    }
    box.endBulkEdit();
}

// LibreOffice marks each space of a run of spaces with a six-per-em space in front, in
// whatever it writes (for any RTF source, not just ours).
void removeSixPerEmSpaces(QTextDocument& doc)
{
    for (QTextCursor c = doc.find(QString(QChar(0x2006))); !c.isNull(); c = doc.find(QString(QChar(0x2006)), c))
        c.removeSelectedText();
}

QString withoutPictures(QString s) { return s.remove(QChar(QChar::ObjectReplacementCharacter)); }

// The HTML of the paragraph that holds text, with line breaks of the source undone.
QString paragraphWith(const QString& html, const QString& text)
{
    static const QRegularExpression paragraph(QStringLiteral("<p[ >].*?</p>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = paragraph.globalMatch(html); it.hasNext();) {
        QString p = it.next().captured();
        p.replace(u'\n', u' ');
        if (p.contains(text))
            return p;
    }
    return {};
}

// Whether the first occurrence of text in the paragraph lies inside <tag>...</tag>.
bool inside(const QString& paragraph, const QString& text, const QString& tag)
{
    const qsizetype at = paragraph.indexOf(text);
    const qsizetype open = paragraph.lastIndexOf(u'<' + tag + u'>', at);
    return at >= 0 && open >= 0 && open > paragraph.lastIndexOf(QStringLiteral("</") + tag + u'>', at);
}

double sizeAt(const QString& paragraph, const QString& text)
{
    static const QRegularExpression size(QStringLiteral("font-size: ([0-9.]+)pt"));
    const QString before = paragraph.left(paragraph.indexOf(text));
    double points = -1;
    for (auto it = size.globalMatch(before); it.hasNext();)
        points = it.next().captured(1).toDouble();
    return points;
}

} // namespace

TEST_F(LibreOffice, ReadsOurTextAsWeDo)
{
    RichTextBox sheet, key;
    buildWorksheet(sheet);
    buildKey(key);
    convert({save(sheet, QStringLiteral("sheet.rtf")), save(key, QStringLiteral("key.rtf"))},
            QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt"));
    for (auto [box, name] : {std::pair{&sheet, "sheet"}, std::pair{&key, "key"}}) {
        QString text = QString::fromUtf8(contents(QStringLiteral("txt/%1.txt").arg(QLatin1String(name))));
        // The text filter writes a BOM; see removeSixPerEmSpaces() for the other.
        text.remove(QChar(0xFEFF)).remove(u'\r').remove(QChar(0x2006));
        if (text.endsWith(u'\n'))
            text.chop(1);
        EXPECT_EQ(text.toStdString(), withoutPictures(box->plainText()).toStdString()) << name;
    }
}

TEST_F(LibreOffice, ShowsOurFormatsWhereWePutThem)
{
    RichTextBox sheet, key;
    buildWorksheet(sheet);
    buildKey(key);
    convert({save(sheet, QStringLiteral("sheet.rtf")), save(key, QStringLiteral("key.rtf"))},
            QStringLiteral("html:HTML (StarWriter)"), QStringLiteral("html"));
    const QString html = QString::fromUtf8(contents(QStringLiteral("html/sheet.html")));

    const QString title = paragraphWith(html, QStringLiteral("CLOZE Worksheet"));
    EXPECT_TRUE(title.contains(QLatin1String("align=\"center\""))) << title.toStdString();
    EXPECT_TRUE(inside(title, QStringLiteral("CLOZE"), QStringLiteral("b"))) << title.toStdString();
    EXPECT_EQ(sizeAt(title, QStringLiteral("CLOZE")), 20.0);
    EXPECT_TRUE(title.contains(QLatin1String("Times New Roman")));

    const QString directions = paragraphWith(html, QStringLiteral("Directions:"));
    EXPECT_TRUE(directions.contains(QLatin1String("align=\"center\"")));
    EXPECT_TRUE(inside(directions, QStringLiteral("Directions:"), QStringLiteral("i"))) << directions.toStdString();
    EXPECT_FALSE(inside(directions, QStringLiteral("Directions:"), QStringLiteral("b")));
    EXPECT_EQ(sizeAt(directions, QStringLiteral("Directions:")), 10.0);

    const QString red = paragraphWith(html, QStringLiteral("red underlined"));
    EXPECT_TRUE(red.contains(QLatin1String("align=\"right\""))) << red.toStdString();
    EXPECT_TRUE(inside(red, QStringLiteral("red underlined"), QStringLiteral("u")));
    EXPECT_TRUE(red.contains(QLatin1String("#ff0000"))) << red.toStdString();
    EXPECT_TRUE(red.contains(QLatin1String("Arial")));
    static const QRegularExpression img(QStringLiteral("<img [^>]*width=\"(\\d+)\" height=\"(\\d+)\""));
    const auto picture = img.match(red);
    ASSERT_TRUE(picture.hasMatch()) << "the picture follows the red text: " << red.toStdString();
    EXPECT_EQ(picture.captured(1).toInt(), 120) << "90 pt at 96 dpi";
    EXPECT_EQ(picture.captured(2).toInt(), 60);
    EXPECT_EQ(html.count(QLatin1String("<img ")), 1);

    const QString keyHtml = QString::fromUtf8(contents(QStringLiteral("html/key.html")));
    for (int i = 0; i < 120; ++i) {
        const QString word = QStringLiteral("word%1").arg(i);
        // The word is followed by a space or by the end of its element.
        const QString end = paragraphWith(keyHtml, word + u' ').isEmpty() ? QStringLiteral("<") : QStringLiteral(" ");
        const QString p = paragraphWith(keyHtml, word + end);
        EXPECT_EQ(inside(p, word + end, QStringLiteral("b")), i % 10 == 0) << word.toStdString();
    }
}

TEST_F(LibreOffice, ItsRtfReadsBackWithTheSameTextAndFormats)
{
    RichTextBox sheet, key;
    buildWorksheet(sheet);
    buildKey(key);
    QDir(path({})).mkdir(QStringLiteral("in"));
    QStringList files{save(sheet, QStringLiteral("in/sheet.rtf")), save(key, QStringLiteral("in/key.rtf"))};
    const QStringList fixtures{QStringLiteral("wordpad.rtf"), QStringLiteral("libreoffice.rtf"), QStringLiteral("cyrillic.rtf")};
    // LibreOffice draws list labels itself (in its own size) and drops the charset suffix of
    // font names such as "Arial CE": for these two only text and paragraphs must match.
    const QStringList textOnly{QStringLiteral("wordpad.rtf"), QStringLiteral("cyrillic.rtf")};
    for (const QString& name : fixtures) {
        files << path(QStringLiteral("in/") + name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORA_SOURCE_DIR "/tests/data/rtf/") + name, files.last()));
    }
    convert(files, QStringLiteral("rtf"), QStringLiteral("out"));

    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        SCOPED_TRACE(name.toStdString());
        RichTextBox ours, theirs;
        ASSERT_TRUE(ours.loadRtfFile(file));
        QString error;
        ASSERT_TRUE(theirs.loadRtfFile(path(QStringLiteral("out/") + name), &error)) << error.toStdString();
        removeSixPerEmSpaces(*theirs.document());
        Snapshot a = snapshot(ours), b = snapshot(theirs);
        // LibreOffice ends a document with a paragraph mark of its own.
        if (b.text == a.text + u'\n') {
            b.text.chop(1);
            b.paragraphs.removeLast();
        }
        EXPECT_EQ(b.text.toStdString(), a.text.toStdString());
        EXPECT_EQ(b.formats.size(), a.formats.size());
        for (qsizetype i = 0; !textOnly.contains(name) && i < std::min(a.formats.size(), b.formats.size()); ++i) {
            if (a.formats[i] != b.formats[i]) {
                ADD_FAILURE() << "character " << i << ": " << b.formats[i].toStdString() << " but ours "
                              << a.formats[i].toStdString();
                break;
            }
        }
        EXPECT_EQ(joined(b.paragraphs), joined(a.paragraphs));
        EXPECT_EQ(b.pictures.size(), a.pictures.size());
    }
}
