#include "app/windows/Title.h"

#include "app/AppState.h"
#include "app/ScreenSize.h"
#include "app/WorksheetsFolder.h"
#include "app/windows/AppPictures.h"
#include "platform/AppFolder.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/WidgetStyle.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

namespace {
QPushButton* makeNavigationButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setFont(timesFont(21.75));
    button->setCursor(Qt::PointingHandCursor);
    button->resize(twips::size(7215, 630));
    return button;
}
} // namespace

Title::Title(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , Toolbar1(new QToolBar(this))
    , Picture1(new QLabel(this))
    , cmdCloze(makeNavigationButton(QStringLiteral("Make a CLOZE Worksheet"), this))
    , cmdProof(makeNavigationButton(QStringLiteral("Make a Proofreading Worksheet"), this))
    , cmdComp(makeNavigationButton(QStringLiteral("Make a Comprehension Worksheet"), this))
    , Timer1(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillora"));
    setWindowIcon(programIcon());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setAutoFillBackground(true);
    auto addButton = [this](const QString& icon, const QString& caption, const QString& tip) {
        QAction* action = Toolbar1->addAction(toolbarIcon(icon), caption);
        action->setToolTip(tip);
        return action;
    };
    tbOpen = addButton(QStringLiteral("open"), QStringLiteral("Open Saved Worksheet"),
                       QStringLiteral("Open a Saved Worksheet"));
    tbClipArt = addButton(QStringLiteral("clipart"), QStringLiteral("AutoClipArt Options"),
                          QStringLiteral("Change AutoClipArt Options"));
    tbAbout = addButton(QStringLiteral("about"), QStringLiteral("About"), QStringLiteral("About Quillora"));
    tbQuit = addButton(QStringLiteral("quit"), QStringLiteral("Quit"), QStringLiteral("Quit Quillora (Ctrl+Q)"));
    tbQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    tbQuit->setShortcutContext(Qt::WindowShortcut);

    Picture1->setScaledContents(true);
    Picture1->lower();

    connect(tbOpen, &QAction::triggered, this, &Title::OpenSavedWorksheet);
    connect(tbClipArt, &QAction::triggered, this, &Title::autoClipArtOptionsWanted);
    connect(tbAbout, &QAction::triggered, this, &Title::aboutWanted);
    connect(tbQuit, &QAction::triggered, this, &Title::quitWanted);
    connect(cmdCloze, &QPushButton::clicked, this, &Title::cmdCloze_Click);
    connect(cmdProof, &QPushButton::clicked, this, &Title::cmdProof_Click);
    connect(cmdComp, &QPushButton::clicked, this, &Title::cmdComp_Click);

    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &Title::Timer1_Timer);

    Form_Load();
}

void Title::Form_Load()
{
    Picture1->setPixmap(loadPicture(QStringLiteral("\\images\\quilloratitle.jpg")));

    const QSize screen = screensize::pixels();
    resize(screen);
    const int width = screen.width();
    const int height = screen.height();
    const int toolbarHeight = Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, width, toolbarHeight);

    Picture1->setGeometry(0, toolbarHeight, width, height - toolbarHeight);

    const int left = (width - cmdCloze->width()) / 2;
    const double step = 1.2 * cmdCloze->height();
    const double clozeTop = 0.55 * height;
    cmdCloze->move(left, qRound(clozeTop));
    cmdProof->move(left, qRound(clozeTop + step));
    cmdComp->move(left, qRound(clozeTop + 2 * step));

    pathbox = appfolder::root();
    readSettings(settingsLines, appState());
    worksheetsfolder::check();
}

void Title::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (firstShow_) {
        firstShow_ = false;
        Timer1->start();
    }
}

void Title::Timer1_Timer()
{
    Timer1->stop();
    firstRunCheck(settingsLines);
}

void Title::cmdCloze_Click()
{
    appState().WorksheetKind = worksheetkind::Cloze;
    emit wizardWanted();
}

void Title::cmdProof_Click()
{
    appState().WorksheetKind = worksheetkind::Proofreading;
    emit wizardWanted();
}

void Title::cmdComp_Click()
{
    appState().WorksheetKind = worksheetkind::Comprehension;
    emit wizardWanted();
}

void Title::OpenSavedWorksheet()
{
    const auto path = services().openFile(QStringLiteral("Open a Saved Worksheet"),
                                          QStringLiteral("Worksheets (*.rtf)|*.rtf"));
    if (!path)
        return;
    appState().SelectedFile = *path;
    appState().WorksheetKind = worksheetkind::FromFile;
    emit openSavedWorksheetWanted(*path);
}
