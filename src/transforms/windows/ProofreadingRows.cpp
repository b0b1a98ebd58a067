#include "transforms/windows/ProofreadingRows.h"

#include "platform/Progress.h"
#include "platform/Twips.h"
#include "platform/windows/WidgetStyle.h"
#include "transforms/OptionTable.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QColor kPanelGreen(0, 128, 0);
const QColor kHeadingPink(255, 128, 128);
const QColor kLabelYellow(255, 255, 0);

// The sizes shared by the rows' controls (twips).
constexpr double kRowWidth = 4485, kRowHeight = 345;

} // namespace

ProofreadingRows::ProofreadingRows(QWidget* optionFrame, PassageBoxes& boxes, QObject* parent)
    : QObject(parent)
    , boxes_(boxes)
    , options_(optionsOf(OptionScreen::Proofreading))
{
    panel_ = new QFrame(optionFrame);
    panel_->setObjectName(QStringLiteral("ProofreadingPanel"));
    const ProofreadingFrameLayout layout = proofreadingFrameLayout();
    panel_->setGeometry(twips::rect(layout.panel));
    fillBackground(panel_, kPanelGreen);

    for (const OptionHeading& heading : layout.headings)
        addHeading(heading);
    for (const Option* option : options_)
        addRow(*option);

    // The lists and buttons lie on top of the labels.
    for (const OptionRowControls& r : rows_) {
        for (QWidget* input : r.inputs)
            input->raise();
        r.go->raise();
    }
    panel_->show();
}

QLabel* ProofreadingRows::addHeading(const OptionHeading& place)
{
    auto* heading = new QLabel(place.text, panel_);
    heading->setGeometry(twips::rect(place.place));
    heading->setAlignment(Qt::AlignCenter);
    // The longest heading is wider than its box in this font: it is narrowed just enough to fit
    // rather than cut off at both ends.
    QFont font = timesFont(15.75, true, true);
    const int room = heading->width() - 2;
    const int needed = QFontMetrics(font).horizontalAdvance(place.text);
    if (needed > room)
        font.setStretch(std::max(50, 100 * room / needed));
    heading->setFont(font);
    fillBackground(heading, kHeadingPink);
    headings_.append(heading);
    return heading;
}

void ProofreadingRows::addRow(const Option& option)
{
    const OptionPlace& place = option.place;
    OptionRowControls r;
    for (const OptionInput& l : option.inputs) {
        QWidget* input = addOptionInput(panel_, l, twips::rect(l.left, place.top, l.width, kRowHeight));
        // The lists are narrow: a slim arrow leaves room for their longest entry ("10th").
        if (qobject_cast<QComboBox*>(input))
            input->setStyleSheet(
                QStringLiteral("QComboBox { padding: 0px 0px 0px 3px; } QComboBox::drop-down { width: 13px; }"));
        r.inputs << input;
    }

    auto* label = new QLabel(panel_);
    label->setObjectName(option.name + QLatin1String("Label"));
    label->setFont(timesFont(place.labelPoints));
    label->setGeometry(twips::rect(place.labelLeft, place.top, kRowWidth, kRowHeight));
    setTextColor(label, kLabelYellow);
    fitLabel(label, option.pieces, r.inputs, twips::toPx(place.goLeft));
    r.label = label;

    r.go = addGoButton(panel_, option.name + QLatin1String("Go"),
                       twips::rect(place.goLeft, place.top, kGoWidth, kRowHeight), option.purpose);
    nameRowControls(r, option);
    const int row = int(rows_.size());
    connect(r.go, &QPushButton::clicked, this, [this, row] { go(row); });
    rows_ << r;
}

// The label is one line of text; spaces open a gap in it under each list, so the words after a
// list start just right of it. Where the design's places leave too little room in this font,
// the font is narrowed (the lists and the button keep their places).
void ProofreadingRows::fitLabel(QLabel* label, const QStringList& pieces, const QList<QWidget*>& inputs, int goX)
{
    const int labelX = label->x();
    QFont font = label->font();
    QString text;
    for (int stretch = 100; stretch >= 60; stretch -= 2) {
        if (stretch < 100)
            font.setStretch(stretch);
        const QFontMetrics metrics(font);
        bool fits = true;
        text = pieces.value(0);
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QWidget* list = inputs.value(i - 1);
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
}

void ProofreadingRows::go(int row)
{
    // Click mode belongs to the CLOZE screen: a proofreading row runs its rule or nothing.
    if (row < 0 || row >= rows_.size() || !options_[row]->rule)
        return;
    bool wrote = false;
    {
        const Progress progress(kChangingPassageText); // a long passage takes a while to write back
        wrote = options_[row]->rule(boxes_, shownEntries(rows_[row].inputs));
    }
    Q_EMIT optionApplied(row, wrote);
}
