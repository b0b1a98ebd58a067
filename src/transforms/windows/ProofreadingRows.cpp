#include "transforms/windows/ProofreadingRows.h"

#include "platform/Twips.h"
#include "platform/windows/WidgetStyle.h"
#include "transforms/Proofreading.h"
#include "transforms/WordScan.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

const QColor kPanelGreen(0, 128, 0);
const QColor kHeadingPink(255, 128, 128);
const QColor kLabelYellow(255, 255, 0);

// The panel within the option frame, and the sizes shared by its controls (twips).
constexpr double kPanelLeft = 225, kPanelTop = 360, kPanelWidth = 4905, kPanelHeight = 6000;
constexpr double kHeadingWidth = 4665, kHeadingHeight = 405;
constexpr double kRowWidth = 4485, kRowHeight = 345;
constexpr double kGoWidth = 735;
// Space left between a list and the words that follow it on the label.
constexpr int kGapMarginPx = 2;

// Object names of each row's label and "Go!" button: the option's name + "Label" / "Go".
const char* const kRowNames[] = {"MisspellEveryNth", "MisspellLongWords", "MisspellRandomWords",
                                 "RemoveAllCapitals", "CapitalizeRandomWords", "RemoveAllPunctuation",
                                 "AddRandomPunctuation", "RemoveRandomWords", "RearrangeRandomWords"};
static_assert(std::size(kRowNames) == ProofreadingRows::RowCount);

} // namespace

ProofreadingRows::ProofreadingRows(QWidget* optionFrame, PassageBoxes& boxes, QObject* parent)
    : QObject(parent), boxes_(boxes)
{
    panel_ = new QFrame(optionFrame);
    panel_->setObjectName(QStringLiteral("ProofreadingPanel"));
    panel_->setGeometry(twips::rect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    fillBackground(panel_, kPanelGreen);

    addHeading(QStringLiteral("Spelling Options"), 120, 150);
    addRow(MisspellEveryNthRow, {QStringLiteral("Misspell every"), QStringLiteral("word.")},
           {addList(QStringLiteral("SPCombo1"), 1650, 630, 675)}, 120, 630, 4050);
    addRow(MisspellLongWordsRow, {QStringLiteral("Misspell words over"), QStringLiteral("letters long.")},
           {addList(QStringLiteral("SPCombo2"), 2160, 1080, 675)}, 120, 1080, 4050);
    addRow(MisspellRandomWordsRow, {QStringLiteral("Misspell"), QStringLiteral("random words.")},
           {addList(QStringLiteral("SPCombo3"), 1080, 1530, 675)}, 120, 1530, 4050);

    addHeading(QStringLiteral("Punctuation & Capitalization Options"), 120, 2010);
    addRow(RemoveCapitalsRow, {QStringLiteral("Remove all capitalization.")}, {}, 120, 2490, 4050);
    addRow(CapitalizeRow, {QStringLiteral("Capitalize"), QStringLiteral("random words")},
           {addList(QStringLiteral("CapCombo1"), 1080, 2940, 645)}, 90, 2940, 4020);
    addRow(RemovePunctuationRow, {QStringLiteral("Remove all punctuation.")}, {}, 90, 3420, 4020);
    addRow(AddPunctuationRow, {QStringLiteral("Add"), QStringLiteral("random"), QStringLiteral("'s")},
           {addList(QStringLiteral("PunCombo1"), 570, 3870, 645), addList(QStringLiteral("PunCombo2"), 2100, 3870, 555)},
           90, 3870, 4020);

    addHeading(QStringLiteral("Misc. Options"), 90, 4380);
    addRow(RemoveWordsRow, {QStringLiteral("Remove"), QStringLiteral("random words.")},
           {addList(QStringLiteral("WordCombo1"), 990, 4890, 645)}, 90, 4890, 4020);
    addRow(RearrangeWordsRow, {QStringLiteral("Re-arrange"), QStringLiteral("random words.")},
           {addList(QStringLiteral("WordCombo2"), 1350, 5340, 675)}, 90, 5340, 4020);

    // The lists and buttons lie on top of the labels.
    for (const RowControls& r : rows_) {
        for (QComboBox* list : r.lists)
            list->raise();
        r.go->raise();
    }
    panel_->show();
}

QLabel* ProofreadingRows::addHeading(const QString& text, double left, double top)
{
    auto* heading = new QLabel(text, panel_);
    heading->setGeometry(twips::rect(left, top, kHeadingWidth, kHeadingHeight));
    heading->setAlignment(Qt::AlignCenter);
    // The longest heading is wider than its box in this font: it is narrowed just enough to fit
    // rather than cut off at both ends.
    QFont font = timesFont(15.75, true, true);
    const int room = heading->width() - 2;
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    if (needed > room)
        font.setStretch(std::max(50, 100 * room / needed));
    heading->setFont(font);
    fillBackground(heading, kHeadingPink);
    headings_.append(heading);
    return heading;
}

QComboBox* ProofreadingRows::addList(const QString& name, double left, double top, double width)
{
    auto* list = new QComboBox(panel_);
    list->setObjectName(name);
    list->setEditable(false); // pick-only
    list->setFont(timesFont(9.75));
    // The lists are narrow: a slim arrow leaves room for their longest entry ("10th").
    list->setStyleSheet(QStringLiteral("QComboBox { padding: 0px 0px 0px 3px; } QComboBox::drop-down { width: 13px; }"));
    list->setGeometry(twips::rect(left, top, width, kRowHeight));
    if (const OptionList* entries = FindOptionList(name)) {
        list->addItems(entries->entries);
        list->setCurrentIndex(entries->shownIndex());
    }
    return list;
}

void ProofreadingRows::addRow(Row row, const QStringList& pieces, const QList<QComboBox*>& lists, double labelLeft,
                              double top, double goLeft)
{
    RowControls& r = rows_[row];
    r.lists = lists;

    // The label is one line of text; spaces open a gap in it under each list, so the words after
    // a list start just right of it.
    auto* label = new QLabel(panel_);
    label->setObjectName(QLatin1String(kRowNames[row]) + QLatin1String("Label"));
    label->setFont(timesFont(12));
    label->setGeometry(twips::rect(labelLeft, top, kRowWidth, kRowHeight));
    setTextColor(label, kLabelYellow);
    // The words before each list must end left of it, and the last words left of "Go!": where
    // the design's places leave too little room in this font, the label's font is narrowed just
    // enough (the lists and the button keep their places).
    const int labelX = twips::toPx(labelLeft);
    const int goX = twips::toPx(goLeft);
    QFont font = label->font();
    QString text;
    for (int stretch = 100; stretch >= 60; stretch -= 2) {
        if (stretch < 100)
            font.setStretch(stretch);
        const QFontMetrics metrics(font);
        bool fits = true;
        text = pieces.value(0);
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QComboBox* list = lists.value(i - 1);
            if (list && labelX + metrics.horizontalAdvance(text) + kGapMarginPx > list->x())
                fits = false;
            const int gapEnd = list ? list->geometry().right() + 1 + kGapMarginPx - labelX : 0;
            text += u' ';
            while (metrics.horizontalAdvance(text) < gapEnd)
                text += u' ';
            text += pieces[i];
        }
        if (labelX + metrics.horizontalAdvance(text) + kGapMarginPx > goX)
            fits = false;
        if (fits)
            break;
    }
    label->setFont(font);
    label->setText(text);
    r.label = label;

    auto* go = new QPushButton(QStringLiteral("Go!"), panel_);
    go->setObjectName(QLatin1String(kRowNames[row]) + QLatin1String("Go"));
    go->setFont(timesFont(9.75));
    go->setGeometry(twips::rect(goLeft, top, kGoWidth, kRowHeight));
    connect(go, &QPushButton::clicked, this, [this, row] { this->go(row); });
    r.go = go;
}

QComboBox* ProofreadingRows::list(const QString& name) const
{
    for (const RowControls& r : rows_) {
        for (QComboBox* l : r.lists) {
            if (l->objectName() == name)
                return l;
        }
    }
    return nullptr;
}

QString ProofreadingRows::entry(Row row, int index) const
{
    const QComboBox* l = rows_[row].lists.value(index);
    return l ? l->currentText() : QString();
}

void ProofreadingRows::go(Row row)
{
    bool wrote = false;
    switch (row) {
    case MisspellEveryNthRow: wrote = MisspellEveryNth(boxes_, entry(row, 0)); break;
    case MisspellLongWordsRow: wrote = MisspellLongWords(boxes_, entry(row, 0)); break;
    case MisspellRandomWordsRow: wrote = MisspellRandomWords(boxes_, entry(row, 0)); break;
    case RemoveCapitalsRow: wrote = RemoveAllCapitals(boxes_); break;
    case CapitalizeRow: wrote = CapitalizeRandomWords(boxes_, entry(row, 0)); break;
    case RemovePunctuationRow: wrote = RemoveAllPunctuation(boxes_); break;
    case AddPunctuationRow: wrote = AddRandomPunctuation(boxes_, entry(row, 0), entry(row, 1)); break;
    case RemoveWordsRow: wrote = RemoveRandomWords(boxes_, entry(row, 0)); break;
    case RearrangeWordsRow: wrote = RearrangeRandomWords(boxes_, entry(row, 0)); break;
    case RowCount: return;
    }
    Q_EMIT optionApplied(row, wrote);
}
