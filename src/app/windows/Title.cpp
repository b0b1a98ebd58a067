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
    QPushButton* button = navigationButton(caption, 21.75, parent);
    button->resize(twips::size(7215, 630));
    return button;
}
} // namespace

Title::Title(QWidget* parent)
    : QWidget(parent, Qt::Window | kCloseOnlyTitleBar)
    , toolbar_(new QToolBar(this))
    , picture_(new QLabel(this))
    , clozeButton_(makeNavigationButton(QStringLiteral("Make a CLOZE Worksheet"), this))
    , proofButton_(makeNavigationButton(QStringLiteral("Make a Proofreading Worksheet"), this))
    , compButton_(makeNavigationButton(QStringLiteral("Make a Comprehension Worksheet"), this))
    , firstRunTimer_(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillora"));
    setWindowIcon(programIcon());
    fillBackground(this, Qt::white);

    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(32, 32));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setAutoFillBackground(true);
    auto addButton = [this](const QString& name, const QString& icon, const QString& caption, const QString& tip) {
        QAction* action = toolbar_->addAction(toolbarIcon(icon), caption);
        action->setObjectName(name);
        action->setToolTip(tip);
        return action;
    };
    openAction_ = addButton(QStringLiteral("tbOpen"), QStringLiteral("open"), QStringLiteral("Open Saved Worksheet"),
                            QStringLiteral("Open a Saved Worksheet"));
    clipArtAction_ = addButton(QStringLiteral("tbClipArt"), QStringLiteral("clipart"),
                               QStringLiteral("AutoClipArt Options"), QStringLiteral("Change AutoClipArt Options"));
    aboutAction_ = addButton(QStringLiteral("tbAbout"), QStringLiteral("about"), QStringLiteral("About"),
                             QStringLiteral("About Quillora"));
    quitAction_ = addButton(QStringLiteral("tbQuit"), QStringLiteral("quit"), QStringLiteral("Quit"),
                            QStringLiteral("Quit Quillora (Ctrl+Q)"));
    quitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quitAction_->setShortcutContext(Qt::WindowShortcut);

    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    picture_->setObjectName(QStringLiteral("Picture1"));
    clozeButton_->setObjectName(QStringLiteral("cmdCloze"));
    proofButton_->setObjectName(QStringLiteral("cmdProof"));
    compButton_->setObjectName(QStringLiteral("cmdComp"));
    firstRunTimer_->setObjectName(QStringLiteral("Timer1"));

    picture_->setScaledContents(true);
    picture_->lower();

    connect(openAction_, &QAction::triggered, this, &Title::openSavedWorksheet);
    connect(clipArtAction_, &QAction::triggered, this, &Title::autoClipArtOptionsWanted);
    connect(aboutAction_, &QAction::triggered, this, &Title::aboutWanted);
    connect(quitAction_, &QAction::triggered, this, &Title::quitWanted);
    connect(clozeButton_, &QPushButton::clicked, this, [this] { startWorksheet(SheetKind::Cloze); });
    connect(proofButton_, &QPushButton::clicked, this, [this] { startWorksheet(SheetKind::Proofreading); });
    connect(compButton_, &QPushButton::clicked, this, [this] { startWorksheet(SheetKind::Comprehension); });

    firstRunTimer_->setSingleShot(true);
    firstRunTimer_->setInterval(1);
    connect(firstRunTimer_, &QTimer::timeout, this, &Title::runFirstRunCheck);

    load();
}

void Title::load()
{
    picture_->setPixmap(loadPicture(QStringLiteral("\\images\\quilloratitle.jpg")));

    const QSize screen = screensize::pixels();
    resize(screen);
    const int width = screen.width();
    const int height = screen.height();
    const int toolbarHeight = toolbar_->sizeHint().height();
    toolbar_->setGeometry(0, 0, width, toolbarHeight);

    picture_->setGeometry(0, toolbarHeight, width, height - toolbarHeight);

    const int left = (width - clozeButton_->width()) / 2;
    const double step = 1.2 * clozeButton_->height();
    const double clozeTop = 0.55 * height;
    clozeButton_->move(left, qRound(clozeTop));
    proofButton_->move(left, qRound(clozeTop + step));
    compButton_->move(left, qRound(clozeTop + 2 * step));

    pathbox = appfolder::root();
    readSettings(settingsLines, appState());
    worksheetsfolder::check();
}

void Title::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (firstShow_) {
        firstShow_ = false;
        firstRunTimer_->start();
    }
}

void Title::runFirstRunCheck()
{
    firstRunTimer_->stop();
    firstRunCheck(settingsLines);
}

void Title::startWorksheet(SheetKind kind)
{
    appState().WorksheetKind = kind;
    Q_EMIT wizardWanted();
}

void Title::openSavedWorksheet()
{
    const auto path =
        services().openFile(QStringLiteral("Open a Saved Worksheet"), QStringLiteral("Worksheets (*.rtf)|*.rtf"));
    if (!path)
        return;
    appState().SelectedFile = *path;
    appState().WorksheetKind = SheetKind::FromFile;
    Q_EMIT openSavedWorksheetWanted(*path);
}
