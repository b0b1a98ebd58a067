// Our files in a real word processor, and its files in our reader. LibreOffice runs headless
// with a profile of its own; each test converts all its files in one soffice call.
#include "RtfTestDocuments.h"
#include "TableShape.h"
#include "platform/RichTextBox.h"
#include "platform/rtf/RtfSymbolFonts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

class LibreOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        soffice_ = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice_.isEmpty())
            GTEST_SKIP()
                << "LibreOffice (soffice) is not installed; scripts/setup.sh installs libreoffice-writer-nogui";
        ASSERT_TRUE(dir_.isValid());
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Converts the files into outFolder (under the temporary folder) with one soffice run.
    void convert(const QStringList& files, const QString& format, const QString& outFolder)
    {
        QStringList args{QStringLiteral("--headless"),
                         QStringLiteral("--norestore"),
                         QStringLiteral("-env:UserInstallation=")
                             + QUrl::fromLocalFile(path(QStringLiteral("profile"))).toString(),
                         QStringLiteral("--convert-to"),
                         format,
                         QStringLiteral("--outdir"),
                         path(outFolder)};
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
    static const QRegularExpression paragraph(QStringLiteral("<p[ >].*?</p>"),
                                              QRegularExpression::DotMatchesEverythingOption);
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
    const QStringList fixtures{QStringLiteral("wordpad.rtf"),     QStringLiteral("libreoffice.rtf"),
                               QStringLiteral("cyrillic.rtf"),    QStringLiteral("lo-tables.rtf"),
                               QStringLiteral("mac-word.rtf"),    QStringLiteral("lo-bullets.rtf"),
                               QStringLiteral("nested-table.rtf")};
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
        EXPECT_EQ(tableShapes(*theirs.document()).toStdString(), tableShapes(*ours.document()).toStdString());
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

namespace {

QString fixturePath(const QString& name) { return QStringLiteral(QUILLORA_SOURCE_DIR "/tests/data/rtf/") + name; }

// The words of a text: LibreOffice's text export draws list labels with spaces where we
// have a tab and puts table cells on lines of their own, so words are what must agree.
QStringList wordsOf(QString text)
{
    // LibreOffice keeps a symbol font's characters as the private-use code points the font
    // draws; we give them their Unicode meaning. Its byte-order mark is no word.
    for (QChar& c : text) {
        if (c.unicode() >= 0xF020 && c.unicode() <= 0xF0FF)
            c = QChar(rtf::symbolCodePoint(rtf::SymbolFont::Symbol, c.unicode()));
    }
    text.remove(QChar(0xFEFF)).remove(QChar(0x2006));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

QStringList without(QStringList words, const QStringList& drop)
{
    for (const QString& w : drop)
        words.removeOne(w);
    return words;
}

} // namespace

// The fixtures of each kind of producer text: LibreOffice shows the words we read. Its
// text export leaves out text boxes and keeps hidden text, which we do the other way round.
// It cannot open a file whose destinations start with a stray "*", and shows the entries of
// a page style table written without its "\*": it reads that file mended, and we read it
// broken.
TEST_F(LibreOffice, ReadsEachKindOfFixtureAsWeDo)
{
    struct Case {
        const char* file;
        QStringList onlyOurs, onlyTheirs;
    };
    const Case cases[] = {
        {"word-bullets.rtf", {}, {}},
        {"macroman.rtf", {}, {}},
        {"cp437.rtf", {}, {}},
        {"cyrillic.rtf", {}, {}},
        {"shiftjis.rtf", {}, {}},
        {"nested-table.rtf", {}, {}},
        {"lo-tables.rtf", {}, {}},
        {"late-nesttableprops.rtf", {}, {}},
        {"mac-word.rtf", {}, {}},
        {"lo-bullets.rtf", {}, {}},
        {"themedata.rtf", {}, {}},
        {"fields.rtf", {}, {}},
        {"textbox-footnote.rtf",
         {u"Inside"_qs, u"the"_qs, u"box"_qs, u"Second"_qs, u"line"_qs, u"Old"_qs, u"box"_qs},
         {}},
        {"styles.rtf", {}, {u"hidden"_qs, u"words"_qs}},
    };
    QDir(path({})).mkdir(QStringLiteral("in"));
    QStringList files;
    for (const Case& c : cases) {
        QFile source(fixturePath(QLatin1String(c.file)));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        bytes.replace("{*\\", "{\\*\\").replace("{\\pgdsctbl", "{\\*\\pgdsctbl");
        QFile copy(path(QStringLiteral("in/") + QLatin1String(c.file)));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
        files << copy.fileName();
    }
    convert(files, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RichTextBox ours;
        ASSERT_TRUE(ours.loadRtfFile(fixturePath(QLatin1String(c.file))));
        const QString name = QFileInfo(QLatin1String(c.file)).completeBaseName();
        const QStringList theirs = wordsOf(QString::fromUtf8(contents(QStringLiteral("txt/%1.txt").arg(name))));
        EXPECT_EQ(without(theirs, c.onlyTheirs).join(u' ').toStdString(),
                  without(wordsOf(ours.plainText()), c.onlyOurs).join(u' ').toStdString());
    }
}

// Bold, italic and underlined words of files with styles and underline variants (one of
// them saved by LibreOffice itself) look the same in LibreOffice before and after our round
// trip. (LibreOffice lets the plain formatting of a hand-written file's group win over the
// style it names, where a style's formatting comes first and the group's own control words
// after it: such words are checked by the reader's own tests, not here.)
TEST_F(LibreOffice, FormatsOfTheFixturesSurviveOurRoundTrip)
{
    struct Case {
        const char* file;
        QStringList words;
    };
    const Case cases[] = {
        {"styles.rtf",
         {u"Plain"_qs, u"unbold"_qs, u"upright"_qs, u"again"_qs, u"single"_qs, u"dotted"_qs, u"dashdotdot"_qs,
          u"heavywave"_qs, u"thick"_qs, u"thickdash"_qs, u"longdash"_qs, u"none"_qs}},
        {"lo-formats.rtf",
         {u"dotted"_qs, u"dashed"_qs, u"dashdot"_qs, u"wavy"_qs, u"doubled"_qs, u"thick"_qs, u"longdash"_qs,
          u"plain"_qs, u"keyword"_qs, u"term"_qs, u"nothing"_qs, u"quoted"_qs}},
    };
    QDir(path({})).mkdir(QStringLiteral("in"));
    QStringList files;
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.file);
        ASSERT_TRUE(QFile::copy(fixturePath(name), path(QStringLiteral("in/") + name)));
        RichTextBox box;
        ASSERT_TRUE(box.loadRtfFile(fixturePath(name)));
        files << path(QStringLiteral("in/") + name) << save(box, QStringLiteral("in/ours-") + name);
    }
    convert(files, QStringLiteral("html:HTML (StarWriter)"), QStringLiteral("html"));
    for (const Case& c : cases) {
        const QString base = QFileInfo(QLatin1String(c.file)).completeBaseName();
        const QString original = QString::fromUtf8(contents(QStringLiteral("html/%1.html").arg(base)));
        const QString roundTrip = QString::fromUtf8(contents(QStringLiteral("html/ours-%1.html").arg(base)));
        for (const QString& word : c.words) {
            SCOPED_TRACE(base.toStdString() + ": " + word.toStdString());
            const QString a = paragraphWith(original, word), b = paragraphWith(roundTrip, word);
            ASSERT_FALSE(a.isEmpty());
            ASSERT_FALSE(b.isEmpty());
            for (const char* tag : {"b", "i", "u"})
                EXPECT_EQ(inside(b, word, QLatin1String(tag)), inside(a, word, QLatin1String(tag))) << tag;
        }
    }
}

namespace {

// The tables of LibreOffice's HTML, as tableWords() gives ours.
QString htmlTables(const QString& html)
{
    static const QRegularExpression token(QStringLiteral("<(/?)(table|tr|td|th)\\b([^>]*)>|<[^>]*>|[^<]+"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression span(QStringLiteral("(rowspan|colspan)=\"?(\\d+)"));
    struct Open {
        QString shape;
        int rows = 0, cells = 0;
        QString words;
        QString spans;
    };
    std::vector<Open> open;
    QStringList done; // in the order the tables open
    std::vector<qsizetype> slot;
    const auto endCell = [&](Open& t) {
        if (t.cells++ > 0)
            t.shape += u'|';
        t.shape += t.words.simplified() + t.spans;
        t.words.clear();
        t.spans.clear();
    };
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString tag = m.captured(2).toLower();
        const bool closing = !m.captured(1).isEmpty();
        if (tag == u"table"_qs && !closing) {
            open.emplace_back();
            slot.push_back(done.size());
            done << QString();
        } else if (tag == u"table"_qs && !open.empty()) {
            done[slot.back()] = open.back().shape;
            open.pop_back();
            slot.pop_back();
        } else if (open.empty()) {
            continue;
        } else if (tag == u"tr"_qs && !closing) {
            if (open.back().rows++ > 0)
                open.back().shape += u'/';
            open.back().cells = 0;
        } else if ((tag == u"td"_qs || tag == u"th"_qs) && !closing) {
            int rows = 1, columns = 1;
            for (auto a = span.globalMatch(m.captured(3)); a.hasNext();) {
                const auto attribute = a.next();
                (attribute.captured(1) == u"rowspan"_qs ? rows : columns) = attribute.captured(2).toInt();
            }
            if (rows > 1 || columns > 1)
                open.back().spans = QStringLiteral("{%1x%2}").arg(rows).arg(columns);
        } else if ((tag == u"td"_qs || tag == u"th"_qs) && closing) {
            endCell(open.back());
        } else if (tag.isEmpty() && !m.captured(0).startsWith(u'<')) {
            QString text = m.captured(0);
            text.replace(u"&nbsp;"_qs, u" "_qs).replace(u"&amp;"_qs, u"&"_qs);
            open.back().words += u' ' + text;
        }
    }
    return done.join(u"; "_qs);
}

// Each table, in the order they open: rows ("/") of cells ("|"), each cell's own words (not a
// table's in it) and its span when it has one.
void appendTableWords(const QTextFrame& frame, QStringList& out);

void appendTable(const QTextTable& table, QStringList& out)
{
    const qsizetype at = out.size();
    out << QString();
    QString shape;
    for (int r = 0; r < table.rows(); ++r) {
        if (r > 0)
            shape += u'/';
        bool first = true;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            QString words;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (const auto* nested = qobject_cast<const QTextTable*>(it.currentFrame()))
                    appendTable(*nested, out);
                else if (!it.currentFrame())
                    words += u' ' + it.currentBlock().text();
            }
            if (!first)
                shape += u'|';
            first = false;
            shape += words.simplified();
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                shape += QStringLiteral("{%1x%2}").arg(cell.rowSpan()).arg(cell.columnSpan());
        }
    }
    out[at] = shape;
}

void appendTableWords(const QTextFrame& frame, QStringList& out)
{
    for (const QTextFrame* child : frame.childFrames()) {
        if (const auto* table = qobject_cast<const QTextTable*>(child))
            appendTable(*table, out);
        else
            appendTableWords(*child, out);
    }
}

QString tableWords(const QTextDocument& doc)
{
    QStringList out;
    appendTableWords(*doc.rootFrame(), out);
    return out.join(u"; "_qs);
}

} // namespace

// The tables we write are the tables LibreOffice reads: the same rows, cells, spans and
// nesting, each cell with its words. The files: the fixtures' tables as our writer writes them,
// and tables Qt makes (the worksheet's word bank, spans both ways, relative widths).
TEST_F(LibreOffice, ReadsOurTablesAsWeDo)
{
    QDir(path({})).mkdir(QStringLiteral("in"));
    QList<std::pair<QString, QString>> files; // our file, our tables
    for (const char* fixture : {"lo-tables.rtf", "late-nesttableprops.rtf", "nested-table.rtf", "word.rtf"}) {
        RichTextBox box;
        ASSERT_TRUE(box.loadRtfFile(fixturePath(QLatin1String(fixture))));
        files << std::pair{save(box, QStringLiteral("in/") + QLatin1String(fixture)), tableWords(*box.document())};
    }
    RichTextBox made;
    made.setPlainText(u"Words:\n"_qs);
    made.setCaret(made.length());
    QTextTableFormat box;
    box.setBorder(1);
    box.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    box.setBorderCollapse(true);
    box.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    made.cursor().insertTable(1, 1, box)->cellAt(0, 0).firstCursorPosition().insertText(u"Word Bank: owls"_qs);
    QTextCursor end(made.document());
    end.movePosition(QTextCursor::End);
    QTextTable* grid = end.insertTable(3, 3);
    grid->mergeCells(0, 0, 2, 2);
    grid->mergeCells(2, 1, 1, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (grid->cellAt(r, c).row() == r && grid->cellAt(r, c).column() == c)
                grid->cellAt(r, c).firstCursorPosition().insertText(QStringLiteral("r%1c%2").arg(r).arg(c));
    files << std::pair{save(made, QStringLiteral("in/made.rtf")), tableWords(*made.document())};

    QStringList paths;
    for (const auto& f : files)
        paths << f.first;
    convert(paths, QStringLiteral("html:HTML (StarWriter)"), QStringLiteral("html"));
    for (const auto& [file, ours] : files) {
        const QString name = QFileInfo(file).completeBaseName();
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(ours.isEmpty());
        EXPECT_EQ(htmlTables(QString::fromUtf8(contents(QStringLiteral("html/%1.html").arg(name)))).toStdString(),
                  ours.toStdString());
    }
}
