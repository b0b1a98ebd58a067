#include "wizard/windows/LessonForm.h"

#include "app/AppState.h"
#include "app/ScreenSize.h"
#include "app/windows/AppPictures.h"
#include "platform/DesignFont.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/ClosesOnOtherWindow.h"
#include "platform/windows/RichTextView.h"
#include "wizard/Directions.h"
#include "wizard/WizardLayout.h"
#include "wizard/windows/WizardStyle.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

LessonForm* LessonForm::open(SheetKind worksheetKind, QWidget* parent)
{
    auto* form = new LessonForm(worksheetKind, parent);
    if (!form->load()) {
        delete form;
        services().message(directions::kMissingText);
        return nullptr;
    }
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

LessonForm::LessonForm(SheetKind worksheetKind, QWidget* parent)
    : QMainWindow(parent, Qt::Window | kCloseOnlyTitleBar)
    , kind_(worksheetKind)
{
    setObjectName(QStringLiteral("LessonForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Directions"));
    setWindowIcon(programIcon());
    fillBackground(this, QColor(128, 128, 255));
    directionBox_.setDefaultFont(designFontFamily(), 14.25);

    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    printAction_ = options->addAction(QStringLiteral("Print these directions"));
    closeAction_ = options->addAction(QStringLiteral("Close"));
    connect(printAction_, &QAction::triggered, this, &LessonForm::printDirections);
    connect(closeAction_, &QAction::triggered, this, &QWidget::close);

    central_ = new QWidget(this);
    setCentralWidget(central_);
    background_ = wizardstyle::stretchedPicture(QStringLiteral("\\images\\quilloraback2.jpg"), central_);
    directionView_ = new RichTextView(&directionBox_, central_);
    directionView_->setObjectName(QStringLiteral("DirectionBox"));
    // The directions are read, selected and printed, never typed into.
    directionView_->setReadOnly(true);
    directionView_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    continueButton_ = navigationButton(QStringLiteral("Continue"), 21.75, central_);
    continueButton_->setObjectName(QStringLiteral("cmdContinue"));
    connect(continueButton_, &QPushButton::clicked, this, &QWidget::close);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    closer_ = new ClosesOnOtherWindow(this);
}

LessonForm::~LessonForm()
{
    // The view shows DirectionBox's document, which goes before the window's children do.
    delete directionView_;
}

void LessonForm::applyLayout(QSizeF screenTwips)
{
    const wizardlayout::LessonLayout l = wizardlayout::lesson(screenTwips);
    setGeometry(twips::rect(l.window));
    background_->setGeometry(twips::rect(l.background));
    continueButton_->setGeometry(twips::rect(l.continueButton));
    directionView_->setGeometry(twips::rect(l.directionBox));
}

bool LessonForm::load()
{
    applyLayout(screensize::sizeTwips());
    setWindowState(Qt::WindowMaximized);
    return directions::load(directionBox_, kind_);
}

void LessonForm::printDirections()
{
    // The printer dialog and the message box are this window's own: they must not close it.
    closer_->setPaused(true);
    directions::print(directionBox_);
    closer_->setPaused(false);
}
