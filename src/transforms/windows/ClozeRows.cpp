#include "transforms/windows/ClozeRows.h"

#include "platform/Twips.h"
#include "platform/windows/WidgetStyle.h"
#include "transforms/PassageBoxes.h"
#include "transforms/WordScan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

QLabel* label(const QString& text, double points, QWidget* parent, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(timesFont(points));
    return l;
}

// Space left between a row's words and the list or "Go!" button that follows them (pixels).
constexpr int kGapMarginPx = 2;
constexpr double kGoLeft = 4890;

// One row's label: a yellow band over the frame's width with the words before the list at its
// left, and the words after it behind the list (the list and "Go!" lie on top of the band).
// Where the words would run under the list or "Go!" in this font, they are narrowed just enough.
QLabel* rowLabel(QWidget* frame, const char* name, const QString& before, const QString& after,
                 double points, int top, int listLeftTwips, int listRightTwips)
{
    QLabel* band = label(before, points, frame, name);
    fillBackground(band, kYellow);
    band->setGeometry(twips::rect(30, top, 5595, 405));
    band->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int afterLeft = twips::toPx(listRightTwips + 60 - 30);
    const int goX = twips::toPx(kGoLeft) - band->x();
    const int beforeRoom = after.isEmpty() ? goX : twips::toPx(listLeftTwips) - band->x();
    QFont font = band->font();
    for (int stretch = 98; stretch >= 60; stretch -= 2) {
        const QFontMetrics m(font);
        const bool fits = m.horizontalAdvance(before) + kGapMarginPx <= beforeRoom
            && (after.isEmpty() || afterLeft + m.horizontalAdvance(after) + kGapMarginPx <= goX);
        if (fits)
            break;
        font.setStretch(stretch);
    }
    band->setFont(font);
    if (!after.isEmpty()) {
        QLabel* rest = label(after, points, band, (QByteArray(name) + "After").constData());
        rest->setFont(font);
        rest->setGeometry(afterLeft, 0, band->width() - afterLeft, band->height());
        rest->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return band;
}

QComboBox* optionList(QWidget* frame, const char* name, QRect place)
{
    auto* combo = new QComboBox(frame);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(false); // pick-only
    combo->setFont(timesFont(9.75));
    combo->setGeometry(place);
    if (const OptionList* list = FindOptionList(QString::fromLatin1(name))) {
        combo->addItems(list->entries);
        combo->setCurrentIndex(list->shownIndex());
    }
    return combo;
}

const QString kExplanation = QStringLiteral(
    "CLOZE is a reading comprehension teaching technique which requires students to fill in blanks in a reading "
    "passage with appropriate words. This forces the student to examine the context of the sentence and the "
    "passage as a whole to determine how best to fill the blank. The blank can be filled with any appropriate "
    "word, as long as the meaning of the sentence is clear and in line with the rest of the passage, and the "
    "conjugation agrees with the rest of the sentence. "
    "Click the \"Help\" button below for a detailed explanation of the controls for creating a CLOZE worksheet "
    "from this passage.");

} // namespace

ClozeRows::ClozeRows(QWidget* optionFrame, PassageBoxes& boxes, QWidget* screen)
    : QObject(optionFrame), boxes_(boxes), screen_(screen)
{
    build(optionFrame);
    connect(&boxes_.PrevBox, &RichTextBox::clicked, this, &ClozeRows::passageClicked);
}

// The rows go with the screen, so a pointer left on by click mode goes with it too.
ClozeRows::~ClozeRows() = default;

void ClozeRows::build(QWidget* frame)
{
    QLabel* heading = label(QStringLiteral("CLOZE Options"), 20.25, frame, "lblClozeHeading");
    heading->setFont(timesFont(20.25, true, true));
    heading->setAlignment(Qt::AlignCenter);
    heading->setAttribute(Qt::WA_TranslucentBackground);
    heading->setGeometry(twips::rect(60, 390, 5265, 555));

    rowLabel(frame, "lblEveryNth", QStringLiteral("Blank out every"), QStringLiteral("word."), 15.75, 1080, 2220,
             2220 + 825);
    rowLabel(frame, "lblLongWords", QStringLiteral("Blank out words over"), QStringLiteral("letters long."), 14.25, 1770,
             2700, 2700 + 675);
    rowLabel(frame, "lblRandom", QStringLiteral("Blank out"), QStringLiteral("random words."), 15.75, 2430, 1470,
             1470 + 735);
    rowLabel(frame, "lblClickedWord", QStringLiteral("Blank out a specific word..."), {}, 15.75, 3090, 0, 0);

    everyNthList_ = optionList(frame, "CLCombo1", twips::rect(2220, 1110, 825, 345));
    longWordsList_ = optionList(frame, "CLCombo2", twips::rect(2700, 1800, 675, 345));
    randomList_ = optionList(frame, "CLCombo3", twips::rect(1470, 2460, 735, 345));

    const int tops[] = {1110, 1800, 2460, 3120};
    const char* names[] = {"cmdGoEveryNth", "cmdGoLongWords", "cmdGoRandom", "cmdGoClickedWord"};
    for (int i = 0; i < 4; ++i) {
        auto* go = new QPushButton(QStringLiteral("Go!"), frame);
        go->setObjectName(QLatin1String(names[i]));
        go->setFont(timesFont(9.75));
        go->setGeometry(twips::rect(kGoLeft, tops[i], 735, 345));
        goButtons_ << go;
    }
    connect(goButtons_[0], &QPushButton::clicked, this, &ClozeRows::blankEveryNth);
    connect(goButtons_[1], &QPushButton::clicked, this, &ClozeRows::blankLongWords);
    connect(goButtons_[2], &QPushButton::clicked, this, &ClozeRows::blankRandomWords);
    connect(goButtons_[3], &QPushButton::clicked, this, &ClozeRows::toggleClickMode);

    wordBankBox_ = new QCheckBox(QStringLiteral("Add a word bank to the worksheet"), frame);
    wordBankBox_->setObjectName(QStringLiteral("chkWordBank"));
    wordBankBox_->setFont(timesFont(12));
    wordBankBox_->setChecked(false);
    wordBankBox_->setGeometry(twips::rect(90, 3690, 5535, 405));

    QLabel* explanation = label(kExplanation, 9.75, frame, "lblExplanation");
    fillBackground(explanation, kWhite);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    explanation->setGeometry(twips::rect(360, 4350, 4725, 2505));

    // Lists and buttons lie on top of their labels.
    for (QWidget* w : {static_cast<QWidget*>(everyNthList_), static_cast<QWidget*>(longWordsList_), static_cast<QWidget*>(randomList_)})
        w->raise();
    for (QPushButton* go : goButtons_)
        go->raise();
}

bool ClozeRows::wordBankWanted() const { return wordBankBox_->isChecked(); }

void ClozeRows::blankEveryNth() { BlankEveryNth(boxes_, everyNthList_->currentText()); }

void ClozeRows::blankLongWords() { BlankLongWords(boxes_, longWordsList_->currentText()); }

void ClozeRows::blankRandomWords() { BlankRandomWords(boxes_, randomList_->currentText()); }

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
    BlankClickedWord(boxes_, click_, caretPosition);
    showClickPointer(click_.ClickMode);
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
