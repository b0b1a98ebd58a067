#include "wizard/windows/QuestionPanel.h"

#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/WidgetStyle.h"
#include "wizard/WizardLayout.h"
#include "wizard/windows/WizardStyle.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

const QColor kQuestionFrameColor(192, 192, 255);

QLabel* label(const QString& text, double points, const QRectF& place, QWidget* parent, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(timesFont(points));
    l->setWordWrap(true);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setGeometry(twips::rect(place));
    return l;
}

QPushButton* button(const QString& text, double points, const QRectF& place, QWidget* parent, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(timesFont(points));
    b->setGeometry(twips::rect(place));
    return b;
}

// Rows of a question list: a long question wraps onto more lines, so the teacher reads all of
// it before adding it; an empty entry is one line high, so it can be picked like the others.
class QuestionRows : public QStyledItemDelegate {
public:
    explicit QuestionRows(QListView* view)
        : QStyledItemDelegate(view)
        , view_(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        // The width left beside a vertical scroll bar, whether or not one shows yet.
        const QStyle* style = view_->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
        const int width = view_->width() - 2 * view_->frameWidth()
                          - style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_) - 2 * margin;
        const QString text = item.text.isEmpty() ? QStringLiteral(" ") : item.text;
        const QRect bounds = QFontMetrics(item.font).boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
        return {width, bounds.height() + 2};
    }

private:
    QListView* view_;
};

QListView* questionList(QStringListModel* model, const QRectF& place, QWidget* parent, const char* name)
{
    auto* view = new QListView(parent);
    view->setObjectName(QLatin1String(name));
    view->setFont(timesFont(9.75));
    view->setGeometry(twips::rect(place));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setWordWrap(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setItemDelegate(new QuestionRows(view));
    return view;
}

// The selected row, -1 when nothing is selected.
int selectedRow(const QListView* view)
{
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

} // namespace

QuestionPanel::QuestionPanel(QWidget* optionFrame)
    : QWidget(optionFrame)
{
    setObjectName(QStringLiteral("QuestionPanel"));
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(twips::rect(wizardlayout::questionPanel().panel));
    build();
    connect(&lists_, &QuestionLists::modeChanged, this, &QuestionPanel::showMode);
    showMode(lists_.mode());
}

// The lists show models of lists_, which goes before the child widgets: take the views down first.
QuestionPanel::~QuestionPanel()
{
    delete bankList_;
    delete worksheetList_;
}

void QuestionPanel::build()
{
    const wizardlayout::QuestionPanelLayout l = wizardlayout::questionPanel();
    heading_ = label(QStringLiteral("To create the questions for your reading comprehension worksheet:"), 14.25,
                     l.heading, this, "lblQuestionsHeading");
    heading_->setFont(timesFont(14.25, true, true));
    heading_->setAlignment(Qt::AlignCenter);

    bankButton_ =
        button(QStringLiteral("Select from a list of generic questions"), 14.25, l.bankChoice, this, "cmdBankChoice");
    bankHint_ = label(QStringLiteral("Select a comprehension question from the list below and click the ADD button "
                                     "to add it to your worksheet"),
                      9.75, l.bankHint, this, "lblBankHint");
    bankList_ = questionList(lists_.List1(), l.bankList, this, "List1");
    cancelBankButton_ = button(QStringLiteral("Cancel"), 9.75, l.cancelBank, this, "cmdCancelBank");
    addBankButton_ = button(QStringLiteral("Add this question"), 9.75, l.addBank, this, "cmdAddBank");

    separator_ = label(QStringLiteral("<OR>"), 18, l.separator, this, "lblOr");
    separator_->setAlignment(Qt::AlignCenter);
    separator_->setWordWrap(false); // one short word, centred in a box lower than its line

    ownButton_ = button(QStringLiteral("Write your own question"), 14.25, l.ownChoice, this, "cmdOwnQuestion");
    ownHint_ = label(QStringLiteral("Type a comprehension question below and click the ADD button to add it to your "
                                    "worksheet."),
                     9.75, l.ownHint, this, "lblOwnHint");
    ownText_ = new QLineEdit(this);
    ownText_->setObjectName(QStringLiteral("Text1"));
    ownText_->setFont(timesFont(12));
    ownText_->setGeometry(twips::rect(l.ownText));
    cancelOwnButton_ = button(QStringLiteral("Cancel"), 9.75, l.cancelOwn, this, "cmdCancelOwn");
    addOwnButton_ = button(QStringLiteral("Add this question"), 9.75, l.addOwn, this, "cmdAddOwn");

    questionFrame_ = new CaptionFrame(QStringLiteral("Questions on this worksheet:"), kQuestionFrameColor, this);
    questionFrame_->setObjectName(QStringLiteral("QuestionFrame"));
    questionFrame_->setGeometry(twips::rect(l.questionFrame));
    worksheetList_ = questionList(lists_.List2(), l.worksheetList, questionFrame_, "List2");
    removeButton_ = button(QStringLiteral("Remove Question"), 12, l.removeButton, questionFrame_, "cmdRemove");

    // The buttons lie on top of the boxes they touch.
    cancelBankButton_->raise();
    addBankButton_->raise();
    cancelOwnButton_->raise();
    addOwnButton_->raise();

    connect(bankButton_, &QPushButton::clicked, &lists_, &QuestionLists::ShowBankChoice);
    connect(addBankButton_, &QPushButton::clicked, this, &QuestionPanel::addBankQuestion);
    connect(cancelBankButton_, &QPushButton::clicked, &lists_, &QuestionLists::CancelBankChoice);
    connect(ownButton_, &QPushButton::clicked, &lists_, &QuestionLists::ShowOwnQuestionEntry);
    connect(addOwnButton_, &QPushButton::clicked, this, &QuestionPanel::addOwnQuestion);
    connect(cancelOwnButton_, &QPushButton::clicked, &lists_, &QuestionLists::CancelOwnQuestion);
    connect(removeButton_, &QPushButton::clicked, this, &QuestionPanel::removeQuestion);
}

void QuestionPanel::showMode(QuestionMode mode)
{
    const bool idle = mode == QuestionMode::Idle;
    const bool picking = mode == QuestionMode::Picking;
    const bool writing = mode == QuestionMode::Writing;
    bankButton_->setVisible(idle);
    separator_->setVisible(idle);
    ownButton_->setVisible(idle);
    for (QWidget* w : {static_cast<QWidget*>(bankHint_), static_cast<QWidget*>(bankList_),
                       static_cast<QWidget*>(cancelBankButton_), static_cast<QWidget*>(addBankButton_)})
        w->setVisible(picking);
    for (QWidget* w : {static_cast<QWidget*>(ownHint_), static_cast<QWidget*>(ownText_),
                       static_cast<QWidget*>(cancelOwnButton_), static_cast<QWidget*>(addOwnButton_)})
        w->setVisible(writing);
    if (writing)
        ownText_->setFocus();
}

void QuestionPanel::loadBank(bool includedPassage, const QString& passageFile)
{
    const QuestionBankRead read = LoadQuestionBank(includedPassage, passageFile);
    lists_.setBank(read.questions);
    if (!read.passageFileRefused.isEmpty())
        services().message(read.passageFileRefused);
    if (!read.genericRead)
        services().message(kGenericQuestionsUnreadable);
}

void QuestionPanel::addBankQuestion()
{
    if (lists_.AddBankQuestion(selectedRow(bankList_)))
        bankList_->clearSelection();
}

void QuestionPanel::addOwnQuestion()
{
    if (lists_.AddOwnQuestion(ownText_->text()))
        ownText_->clear();
}

void QuestionPanel::removeQuestion()
{
    if (!lists_.RemoveQuestion(selectedRow(worksheetList_)))
        return;
    worksheetList_->clearSelection();
    QApplication::beep();
}
