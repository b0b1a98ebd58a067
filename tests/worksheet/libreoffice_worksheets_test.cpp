// One worksheet of each kind, made from an included passage the way the screens make it, saved
// by "Save File" and opened by a real word processor (LibreOffice, headless): it must read the
// same text, and in the key exactly the words we made bold.
#include "platform/RichTextBox.h"
#include "support/TestServices.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Proofreading.h"
#include "worksheet/ComposeWorksheet.h"
#include "worksheet/WorksheetFiles.h"

#include <QDir>
#include <QFile>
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
    const QString passage = QStringLiteral(QUILLORA_SOURCE_DIR "/data/passages/How Bicycle Gears Work.rtf");
    const Kind kinds[] = {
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
