// One worksheet of each kind, made from an included passage the way the screens make it, saved
// by "Save File" and opened by a real word processor (LibreOffice, headless): it must read the
// same text, and in the key exactly the words we made bold.
#include "platform/RichTextBox.h"
#include "support/TestServices.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Proofreading.h"
#include "transforms/Random.h"
#include "transforms/WordBank.h"
#include "worksheet/ComposeWorksheet.h"
#include "worksheet/WorksheetFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QRegularExpression& spaces()
{
    static const QRegularExpression re(QStringLiteral("[\\s\\x{00A0}\\x{2006}]+"));
    return re;
}

// The words of the bold runs of a document, in order.
QStringList boldWords(RichTextBox& box)
{
    const QString text = box.plainText();
    QString runs;
    for (int i = 0; i < text.size(); ++i) {
        box.select(i, 1);
        runs += box.selectionFormat().bold.value_or(false) ? text[i] : QChar(u' ');
    }
    box.setCaret(0);
    return runs.split(spaces(), Qt::SkipEmptyParts);
}

QString decodeEntities(QString s)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    for (auto m = numeric.match(s); m.hasMatch(); m = numeric.match(s)) {
        const uint code = m.captured(2).toUInt(nullptr, m.captured(1).isEmpty() ? 10 : 16);
        s.replace(m.capturedStart(), m.capturedLength(),
                  QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
    }
    return s.replace(QLatin1String("&nbsp;"), QLatin1String(" "))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The words inside <b>...</b> of LibreOffice's HTML, in order.
QStringList boldWords(QString html)
{
    html.replace(u'\n', u' ');
    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList words;
    for (auto it = bold.globalMatch(html); it.hasNext();) {
        QString inner = it.next().captured(1);
        inner.remove(tag);
        words += decodeEntities(inner).split(spaces(), Qt::SkipEmptyParts);
    }
    return words;
}

struct Kind {
    const char* name;
    WorksheetType type;
    std::function<bool(PassageBoxes&)> option;
    QStringList questions;
};

const char* const kPassage = QUILLORA_SOURCE_DIR "/data/passages/How Bicycle Gears Work.rtf";

// One worksheet of each kind, each with the options a teacher might press.
std::vector<Kind> worksheetKinds()
{
    return {
        {"cloze", WorksheetType::Cloze, [](PassageBoxes& b) { return BlankEveryNth(b, QStringLiteral("5th")); }, {}},
        {"proofreading",
         WorksheetType::Proofreading,
         [](PassageBoxes& b) {
             return MisspellEveryNth(b, QStringLiteral("4th")) && CapitalizeRandomWords(b, QStringLiteral("3"));
         },
         {}},
        {"comprehension",
         WorksheetType::Comprehension,
         [](PassageBoxes&) { return true; },
         {QStringLiteral("Why does a bicycle have gears?"), QStringLiteral("What does the chain do?")}},
    };
}

class LibreOfficeWorksheets : public testing::Test {
protected:
    void SetUp() override
    {
        soffice_ = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice_.isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }

    void convert(const QStringList& files, const QString& format, const QString& outFolder)
    {
        QStringList args{QStringLiteral("--headless"),
                         QStringLiteral("--norestore"),
                         QStringLiteral("-env:UserInstallation=")
                             + QUrl::fromLocalFile(dir_.filePath(QStringLiteral("profile"))).toString(),
                         QStringLiteral("--convert-to"),
                         format,
                         QStringLiteral("--outdir"),
                         dir_.filePath(outFolder)};
        args += files;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(soffice_, args);
        ASSERT_TRUE(p.waitForFinished(240000)) << "soffice did not finish";
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().constData();
    }

    QString read(const QString& relative)
    {
        QFile f(dir_.filePath(relative));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
        return QString::fromUtf8(f.readAll());
    }

    QString soffice_;
    QTemporaryDir dir_;
};

} // namespace

TEST_F(LibreOfficeWorksheets, ReadsEachKindOfWorksheetAndKeyAsWeDo)
{
    const QString passage = QString::fromUtf8(kPassage);
    const std::vector<Kind> kinds = worksheetKinds();
    struct Made {
        QString name;
        RichTextBox quiz, answers;
        QStringList changed;
    };
    std::vector<std::unique_ptr<Made>> made;
    QStringList files;
    TestServices s;
    for (const Kind& kind : kinds) {
        auto m = std::make_unique<Made>();
        m->name = QString::fromUtf8(kind.name);
        PassageBoxes boxes;
        ASSERT_TRUE(boxes.loadPassageFile(passage));
        const QStringList boldBefore = boldWords(boxes.OrigBox);
        ASSERT_TRUE(kind.option(boxes)) << kind.name;
        m->changed = boldWords(boxes.OrigBox);
        for (const QString& w : boldBefore)
            m->changed.removeOne(w);
        ComposeWorksheet(kind.type, boxes.PrevBox, boxes.OrigBox, m->quiz, m->answers, kind.questions, AutoClipArt{});

        worksheetfiles::EditorState state;
        state.answerKeyExists = true;
        s->chooseFile(dir_.filePath(m->name));
        ASSERT_TRUE(worksheetfiles::saveWorksheet(m->quiz, m->answers, state)) << kind.name;
        files << dir_.filePath(m->name + QStringLiteral(".rtf"))
              << dir_.filePath(m->name + QStringLiteral("(Answer Key).rtf"));
        made.push_back(std::move(m));
    }
    convert(files, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt"));
    convert(files, QStringLiteral("html:HTML (StarWriter)"), QStringLiteral("html"));

    for (auto& m : made) {
        SCOPED_TRACE(m->name.toStdString());
        for (auto [box, suffix] : {std::pair{&m->quiz, ""}, std::pair{&m->answers, "(Answer Key)"}}) {
            QString text = read(QStringLiteral("txt/%1%2.txt").arg(m->name, QLatin1String(suffix)));
            // The text filter writes a byte-order mark, CR LF line ends and a six-per-em space
            // before each space of a run, and leaves out the empty paragraphs at the end.
            text.remove(QChar(0xFEFF)).remove(u'\r').remove(QChar(0x2006));
            QString ours = box->plainText().remove(QChar(QChar::ObjectReplacementCharacter));
            for (QString* t : {&text, &ours})
                while (t->endsWith(u'\n'))
                    t->chop(1);
            EXPECT_EQ(text.toStdString(), ours.toStdString()) << suffix;
        }
        const QStringList ours = boldWords(m->answers);
        const QStringList theirs = boldWords(read(QStringLiteral("html/%1(Answer Key).html").arg(m->name)));
        EXPECT_EQ(theirs.join(u'|').toStdString(), ours.join(u'|').toStdString());
        for (const QString& w : m->changed)
            EXPECT_TRUE(ours.contains(w)) << "changed word not bold in the key: " << w.toStdString();
        if (m->name != QLatin1String("comprehension")) {
            EXPECT_FALSE(m->changed.isEmpty());
        }
        // The worksheet's bold (its head) is LibreOffice's too, and nothing more.
        const QStringList sheetBold = boldWords(read(QStringLiteral("html/%1.html").arg(m->name)));
        EXPECT_EQ(sheetBold.join(u'|').toStdString(), boldWords(m->quiz).join(u'|').toStdString());
    }
}

namespace {

// The output of `tool arguments`, or a null string when it failed.
QString run(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& pdf)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    return pages.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

// A word of a PDF's first page and its box, in points from the page's top left corner.
struct WordBox {
    QString text;
    QRectF box;
};

std::vector<WordBox> firstPageWords(const QString& pdf)
{
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const QString boxes =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    std::vector<WordBox> words;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({decodeEntities(m.captured(5)), QRectF(topLeft, bottomRight)});
    }
    return words;
}

// The words that stand once on the page, by their text.
QHash<QString, QRectF> singleWords(const std::vector<WordBox>& words)
{
    QHash<QString, int> count;
    for (const WordBox& w : words)
        ++count[w.text];
    QHash<QString, QRectF> once;
    for (const WordBox& w : words) {
        if (count.value(w.text) == 1)
            once.insert(w.text, w.box);
    }
    return once;
}

// The title line of a PDF's first page: the title stands on one line, and a picture on either
// side of it on that line (the page drawn at 72 dpi, a pixel a point: ink left and right of the
// title's words, at the height of their line).
void expectTitleBetweenItsPictures(const QString& pdf, const QString& title, const QString& folder)
{
    const QString picture = QDir(folder).filePath(QFileInfo(pdf).completeBaseName() + QStringLiteral("-page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, picture});
    const QImage page(picture + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull()) << "pdftoppm drew no page";
    QRectF line;
    const QStringList titleWords = title.split(u' ', Qt::SkipEmptyParts);
    for (const WordBox& w : firstPageWords(pdf)) {
        if (titleWords.contains(w.text) && w.box.height() > 15) // the 20-pt words of the title
            line = line.isNull() ? w.box : line.united(w.box);
    }
    ASSERT_FALSE(line.isNull()) << "no title";
    EXPECT_LT(line.height(), 30) << "the title takes one line";
    const auto inkIn = [&](int fromX, int toX) {
        int ink = 0;
        for (int y = int(line.top()); y <= int(line.bottom()); ++y) {
            for (int x = std::max(fromX, 0); x < std::min(toX, page.width()); ++x)
                ink += qGray(page.pixel(x, y)) < 200 ? 1 : 0;
        }
        return ink;
    };
    EXPECT_GT(inkIn(0, int(line.left()) - 2), 20) << "no picture left of the title on its line";
    EXPECT_GT(inkIn(int(line.right()) + 2, page.width()), 20) << "no picture right of the title on its line";
}

} // namespace

// One worksheet of each kind with clip art (the CLOZE one with its word bank), made on Letter and
// on A4 (the paper of the teacher's locale), saved, and laid out by LibreOffice: the page the file
// states keeps "Name" and "Date" on the first line and the whole title, between its pictures, on
// one line, as our own PDF does; every line stands where our PDF has it (the words that stand
// once on the first page, within 3 points); and LibreOffice needs as many pages for the worksheet
// and for its key as our own PDF of them.
TEST_F(LibreOfficeWorksheets, LaysTheWorksheetOutOnOurPage)
{
    for (const char* tool : {"pdftotext", "pdfinfo", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "poppler-utils is not installed";
    }
    struct Paper {
        const char* name;
        QLocale locale;
    };
    const Paper papers[] = {{"letter", QLocale(QLocale::English, QLocale::UnitedStates)},
                            {"a4", QLocale(QLocale::English, QLocale::UnitedKingdom)}};
    struct Made {
        QString name;
        WorksheetType type;
        int ourPages[2]; // worksheet, key
    };
    std::vector<Made> made;
    QStringList files;
    TestServices s;
    const QLocale before;
    for (const Paper& paper : papers) {
        QLocale::setDefault(paper.locale); // the paper of the teacher's locale
        for (const Kind& kind : worksheetKinds()) {
            // The same misspellings each run: a word whose width a word processor measures a hair
            // apart from ours may end a line at the text width differently.
            randomgen::FixedSeed seed(1);
            PassageBoxes boxes;
            ASSERT_TRUE(boxes.loadPassageFile(QString::fromUtf8(kPassage)));
            ASSERT_TRUE(kind.option(boxes)) << kind.name;
            const QStringList bank =
                kind.type == WorksheetType::Cloze ? wordBankOf(blankedWords(boxes)) : QStringList();
            RichTextBox quiz, answers;
            ComposeWorksheet(kind.type, boxes.PrevBox, boxes.OrigBox, quiz, answers, kind.questions,
                             AutoClipArt{true, QStringLiteral(QUILLORA_SOURCE_DIR "/data/images/pic1.jpg")}, bank);
            Made m{QString::fromLatin1(paper.name) + QLatin1Char('-') + QString::fromUtf8(kind.name), kind.type, {}};
            worksheetfiles::EditorState state;
            state.answerKeyExists = true;
            s->chooseFile(dir_.filePath(m.name + QStringLiteral(".rtf")));
            ASSERT_TRUE(worksheetfiles::saveWorksheet(quiz, answers, state)) << m.name.toStdString();
            s->chooseFile(dir_.filePath(m.name + QStringLiteral(".pdf")));
            ASSERT_TRUE(worksheetfiles::exportPdf(quiz, answers, state)) << m.name.toStdString();
            m.ourPages[0] = pdfPages(dir_.filePath(m.name + QStringLiteral(".pdf")));
            m.ourPages[1] = pdfPages(dir_.filePath(m.name + QStringLiteral("(Answer Key).pdf")));
            files << dir_.filePath(m.name + QStringLiteral(".rtf"))
                  << dir_.filePath(m.name + QStringLiteral("(Answer Key).rtf"));
            made.push_back(m);
        }
    }
    QLocale::setDefault(before);
    convert(files, QStringLiteral("pdf"), QStringLiteral("lo"));

    for (const Made& m : made) {
        SCOPED_TRACE(m.name.toStdString());
        const QString ours = dir_.filePath(m.name + QStringLiteral(".pdf"));
        const QString sheet = dir_.filePath(QStringLiteral("lo/%1.pdf").arg(m.name));
        const QString key = dir_.filePath(QStringLiteral("lo/%1(Answer Key).pdf").arg(m.name));
        const QString title = worksheetTexts(m.type).title.trimmed();
        for (const QString& pdf : {ours, sheet}) {
            SCOPED_TRACE(pdf.toStdString());
            const QStringList lines =
                run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                    .split(u'\n', Qt::SkipEmptyParts);
            ASSERT_GE(lines.size(), 2);
            EXPECT_TRUE(lines[0].contains(QStringLiteral("Name")) && lines[0].contains(QStringLiteral("Date")))
                << lines[0].toStdString();
            EXPECT_TRUE(lines[1].contains(title)) << lines[1].toStdString();
            expectTitleBetweenItsPictures(pdf, title, dir_.path());
        }
        const QHash<QString, QRectF> ourWords = singleWords(firstPageWords(ours));
        const QHash<QString, QRectF> theirWords = singleWords(firstPageWords(sheet));
        int compared = 0;
        for (auto it = ourWords.cbegin(); it != ourWords.cend(); ++it) {
            const auto theirs = theirWords.constFind(it.key());
            if (theirs == theirWords.cend())
                continue;
            ++compared;
            EXPECT_NEAR(theirs->top(), it->top(), 3.0) << it.key().toStdString();
        }
        EXPECT_GT(compared, 20);
        EXPECT_EQ(pdfPages(sheet), m.ourPages[0]);
        EXPECT_EQ(pdfPages(key), m.ourPages[1]);
    }
}
