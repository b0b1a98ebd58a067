#include "transforms/windows/ClozeRows.h"

#include "platform/Progress.h"
#include "platform/Twips.h"
#include "platform/windows/WidgetStyle.h"
#include "transforms/OptionTable.h"
#include "transforms/PassageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

QLabel* timesLabel(const QString& text, double points, QWidget* parent, const QString& name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(timesFont(points));
    return l;
}

// A row's yellow band, and the lists and "Go!" buttons lying on it 30 twips below its top.
constexpr double kBandWidth = 5595, kBandHeight = 405;
constexpr double kControlDrop = 30, kControlHeight = 345;
// The words after a list start this far right of it.
constexpr double kAfterListGap = 60;

const QString kExplanation = QStringLiteral(
    "CLOZE is a reading comprehension teaching technique which requires students to fill in blanks in a reading "
    "passage with appropriate words. This forces the student to examine the context of the sentence and the "
    "passage as a whole to determine how best to fill the blank. The blank can be filled with any appropriate "
    "word, as long as the meaning of the sentence is clear and in line with the rest of the passage, and the "
    "conjugation agrees with the rest of the sentence. "
    "Click the \"Help\" button below for a detailed explanation of the controls for creating a CLOZE worksheet "
    "from this passage.");

// The paragraph's font made just small enough for its words to fit its box, down to 7.5 points:
// the box is what the rows and check boxes above it leave.
void fitParagraph(QLabel* label)
{
    QFont font = label->font();
    const QRect room(0, 0, label->width() - 4, label->height());
    for (double points = font.pointSizeF(); points >= 7.5; points -= 0.25) {
        font.setPointSizeF(points);
        const QRect needed = QFontMetrics(font).boundingRect(room, Qt::TextWordWrap | Qt::AlignHCenter, label->text());
        if (needed.height() <= room.height())
            break;
    }
    label->setFont(font);
}

} // namespace

ClozeRows::ClozeRows(QWidget* optionFrame, PassageBoxes& boxes, QWidget* screen)
    : QObject(optionFrame)
    , boxes_(boxes)
    , screen_(screen)
    , options_(optionsOf(OptionScreen::Cloze))
{
    build(optionFrame);
    connect(&boxes_.PrevBox, &RichTextBox::clicked, this, &ClozeRows::passageClicked);
}

// The rows go with the screen, so a pointer left on by click mode goes with it too.
ClozeRows::~ClozeRows() = default;

// The labels come first, then the lists, then the buttons: the keyboard visits the lists top to
// bottom before the buttons.
void ClozeRows::build(QWidget* frame)
{
    const ClozeFrameLayout layout = clozeFrameLayout();
    QLabel* heading = timesLabel(QStringLiteral("CLOZE Options"), 20.25, frame, QStringLiteral("lblClozeHeading"));
    heading->setFont(timesFont(20.25, true, true));
    heading->setAlignment(Qt::AlignCenter);
    heading->setAttribute(Qt::WA_TranslucentBackground);
    heading->setGeometry(twips::rect(layout.heading));

    rows_.resize(options_.size());
    for (qsizetype i = 0; i < options_.size(); ++i)
        rows_[i].label = addRowLabel(frame, *options_[i]);
    for (qsizetype i = 0; i < options_.size(); ++i) {
        const double top = options_[i]->place.top + kControlDrop;
        const int row = int(i);
        for (const OptionInput& l : options_[i]->inputs) {
            QWidget* input = addOptionInput(frame, l, twips::rect(l.left, top, l.width, kControlHeight));
            // Enter in a text box is its row's "Go!".
            if (auto* box = qobject_cast<QLineEdit*>(input))
                connect(box, &QLineEdit::returnPressed, this, [this, row] { go(row); });
            rows_[i].inputs << input;
        }
    }
    for (qsizetype i = 0; i < options_.size(); ++i) {
        const OptionPlace& place = options_[i]->place;
        rows_[i].go = addGoButton(frame, QLatin1String("cmdGo") + options_[i]->name,
                                  twips::rect(place.goLeft, place.top + kControlDrop, kGoWidth, kControlHeight),
                                  options_[i]->purpose);
        nameRowControls(rows_[i], *options_[i]);
        const int row = int(i);
        connect(rows_[i].go, &QPushButton::clicked, this, [this, row] { go(row); });
    }

    for (const OptionCheck* check : checksOf(OptionScreen::Cloze))
        checks_ << addOptionCheck(frame, *check);

    QLabel* explanation = timesLabel(kExplanation, 9.75, frame, QStringLiteral("lblExplanation"));
    fillBackground(explanation, kWhite);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    explanation->setGeometry(twips::rect(layout.explanation));
    fitParagraph(explanation);

    // Inputs and buttons lie on top of their labels.
    for (const OptionRowControls& r : rows_) {
        for (QWidget* input : r.inputs)
            input->raise();
    }
    for (const OptionRowControls& r : rows_)
        r.go->raise();
}

// One row's label: a yellow band over the frame's width with the words before the first list at
// its left, and the words after each list in a label of their own behind it (the lists and
// "Go!" lie on top of the band). Where the words would run under a list or "Go!" in this font,
// they are narrowed just enough.
QLabel* ClozeRows::addRowLabel(QWidget* frame, const Option& option)
{
    const OptionPlace& place = option.place;
    const QString name = QLatin1String("lbl") + option.name;
    QLabel* band = timesLabel(option.pieces.value(0), place.labelPoints, frame, name);
    fillBackground(band, kYellow);
    band->setGeometry(twips::rect(place.labelLeft, place.top, kBandWidth, kBandHeight));
    band->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Where each piece of words starts and what it must end before, in the band.
    const int goX = twips::toPx(place.goLeft) - band->x();
    QList<int> starts{0};
    QList<int> ends;
    for (const OptionInput& l : option.inputs) {
        ends << twips::toPx(l.left) - band->x();
        starts << twips::toPx(l.left + l.width + kAfterListGap - place.labelLeft);
    }
    ends << goX;

    QFont font = band->font();
    for (int stretch = 98; stretch >= 60; stretch -= 2) {
        const QFontMetrics m(font);
        bool fits = true;
        for (qsizetype i = 0; i < option.pieces.size(); ++i) {
            // No words after a box that reaches its "Go!": nothing there to fit.
            fits = fits
                   && (option.pieces[i].isEmpty()
                       || starts[i] + m.horizontalAdvance(option.pieces[i]) + kGapMarginPx <= ends[i]);
        }
        if (fits)
            break;
        font.setStretch(stretch);
    }
    band->setFont(font);
    for (qsizetype i = 1; i < option.pieces.size(); ++i) {
        const QString suffix = i == 1 ? QStringLiteral("After") : QStringLiteral("After%1").arg(i);
        QLabel* rest = timesLabel(option.pieces[i], place.labelPoints, band, name + suffix);
        rest->setFont(font);
        rest->setGeometry(starts[i], 0, band->width() - starts[i], band->height());
        rest->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return band;
}

WorksheetChoices ClozeRows::worksheetChoices() const
{
    WorksheetChoices choices;
    const QList<const OptionCheck*> checks = checksOf(OptionScreen::Cloze);
    for (qsizetype i = 0; i < checks.size(); ++i)
        choices.*(checks[i]->choice) = checks_[i]->isChecked();
    return choices;
}

void ClozeRows::go(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    const Option& option = *options_[row];
    if (option.go == OptionGo::ClickMode) {
        toggleClickMode();
        return;
    }
    bool wrote = false;
    {
        const Progress progress(kChangingPassageText); // a long passage takes a while to write back
        wrote = option.rule(boxes_, shownEntries(rows_[row].inputs));
    }
    Q_EMIT optionApplied(row, wrote);
}

void ClozeRows::toggleClickMode()
{
    // The pointer changes before the hint appears.
    const bool turningOn = !click_.ClickMode;
    showClickPointer(turningOn);
    ToggleClickMode(click_);
    showClickPointer(click_.ClickMode);
}

void ClozeRows::passageClicked(int caretPosition)
{
    const bool wrote = BlankClickedWord(boxes_, click_, caretPosition);
    showClickPointer(click_.ClickMode);
    if (!wrote)
        return;
    for (qsizetype i = 0; i < options_.size(); ++i) {
        if (options_[i]->go == OptionGo::ClickMode)
            Q_EMIT optionApplied(int(i), true);
    }
}

// The east-west pointer over the whole screen: on the window and on every control of it that
// shows a pointer of its own (the passage's text pointer, the pointing hand of the large
// buttons), which get theirs back afterwards.
void ClozeRows::showClickPointer(bool on)
{
    if (on == pointerShown_ || !screen_)
        return;
    pointerShown_ = on;
    if (on) {
        saved_.clear();
        QList<QWidget*> widgets = screen_->findChildren<QWidget*>();
        widgets.prepend(screen_);
        for (QWidget* w : widgets) {
            if (w->testAttribute(Qt::WA_SetCursor))
                saved_.append({w, w->cursor()});
        }
        screen_->setCursor(Qt::SizeHorCursor);
        for (const SavedPointer& s : saved_)
            s.widget->setCursor(Qt::SizeHorCursor);
        return;
    }
    screen_->unsetCursor();
    for (const SavedPointer& s : saved_) {
        if (s.widget)
            s.widget->setCursor(s.cursor);
    }
    saved_.clear();
}
