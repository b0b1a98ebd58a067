#include "worksheet/windows/AddPic.h"

#include "app/ScreenSize.h"
#include "app/windows/AppPictures.h"
#include "platform/AppFolder.h"
#include "platform/Twips.h"
#include "platform/windows/WidgetStyle.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

namespace {

QLabel* captionLabel(const QString& text, QWidget* parent) { return textLabel(text, timesFont(12), parent, Qt::black); }

} // namespace

AddPic::AddPic(QWidget* parent)
    : QWidget(parent, Qt::Dialog | kCloseOnlyTitleBar)
    , background_(new QLabel(this))
    , locationLabel_(captionLabel(QStringLiteral("File Location:"), this))
    , folderList_(new QTreeView(this))
    , folders_(new QFileSystemModel(this))
    , picturesLabel_(captionLabel(QStringLiteral("Pictures Available:"), this))
    , fileList_(new QListWidget(this))
    , driveLabel_(captionLabel(QStringLiteral("Change Drive:"), this))
    , driveList_(new QComboBox(this))
    , preview_(new QLabel(this))
    , addButton_(new QPushButton(QStringLiteral("Add This Picture"), this))
    , cancelButton_(new QPushButton(QStringLiteral("Cancel"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("AddPic"));
    setWindowTitle(QStringLiteral("Add A Picture"));
    setWindowIcon(programIcon());
    fillBackground(this, QColor(128, 255, 128));
    setFixedSize(twips::size(6750, 5625));

    folderList_->setObjectName(QStringLiteral("FolderList"));
    fileList_->setObjectName(QStringLiteral("FileList"));
    driveList_->setObjectName(QStringLiteral("DriveList"));
    preview_->setObjectName(QStringLiteral("PreviewBox"));
    addButton_->setObjectName(QStringLiteral("cmdAddPicture"));
    cancelButton_->setObjectName(QStringLiteral("cmdCancel"));

    placeControls();

    // Load: the window centred, the file list on the pictures delivered with the program, the
    // folder and drive lists on the process's current folder.
    centreOnScreen();
    showPictureOrHide(background_, QStringLiteral("\\images\\quilloraback1.jpg")); // or the light green shows
    showPicturesOf(appfolder::path(QStringLiteral("\\images")));

    drives_ = clipart::pictureDrives();
    for (const clipart::PictureDrive& drive : drives_)
        driveList_->addItem(drive.label, drive.rootPath);
    driveList_->setCurrentIndex(clipart::driveIndexFor(drives_, QDir::currentPath()));
    showFolderListAt(QDir::currentPath());

    connect(folders_, &QFileSystemModel::directoryLoaded, this, &AddPic::revealCurrentFolder);
    connect(folders_, &QFileSystemModel::layoutChanged, this, &AddPic::revealCurrentFolder);
    connect(folderList_->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { revealCurrentFolder_ = false; });
    connect(driveList_, &QComboBox::activated, this, &AddPic::chooseDrive);
    connect(folderList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                revealCurrentFolder_ = false;
                if (current.isValid())
                    changeFolder(folders_->filePath(current));
            });
    connect(fileList_, &QListWidget::itemSelectionChanged, this, &AddPic::fileSelectionChanged);
    connect(addButton_, &QPushButton::clicked, this, &AddPic::addPicture);
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);
}

void AddPic::placeControls()
{
    background_->setScaledContents(true);
    background_->setGeometry(rect());

    locationLabel_->setGeometry(twips::rect(180, 120, 2475, 375));
    folderList_->setGeometry(twips::rect(120, 420, 2655, 2565));
    picturesLabel_->setGeometry(twips::rect(180, 3000, 2475, 375));
    fileList_->setGeometry(twips::rect(180, 3300, 2655, 1260));
    driveLabel_->setGeometry(twips::rect(180, 4680, 2475, 375));
    driveList_->setGeometry(twips::rect(180, 4980, 2655, 315));

    preview_->setGeometry(twips::rect(3540, 540, 2895, 2715));
    preview_->setFrameStyle(QFrame::Box | QFrame::Plain);
    preview_->setScaledContents(true);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setWordWrap(true);
    preview_->setFont(timesFont(12));
    fillBackground(preview_, palette().color(QPalette::Button));

    for (QPushButton* button : {addButton_, cancelButton_})
        button->setFont(timesFont(12));
    addButton_->setGeometry(twips::rect(3960, 3915, 2235, 555));
    addButton_->setEnabled(false);
    cancelButton_->setGeometry(twips::rect(3960, 4635, 2235, 555));

    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setReadOnly(true);
    folderList_->setModel(folders_);
    folderList_->setHeaderHidden(true);
    for (int column = 1; column < folders_->columnCount(); ++column)
        folderList_->hideColumn(column);
}

void AddPic::centreOnScreen() { move(screensize::centredTopLeft(size())); }

void AddPic::showFolderListAt(const QString& folder)
{
    const QString root = drives_.isEmpty() ? QDir::rootPath() : driveList_->currentData().toString();
    folderList_->setRootIndex(folders_->setRootPath(root));
    const QModelIndex current = folders_->index(folder);
    folderList_->setCurrentIndex(current);
    // The folders load in the background: open the way down to the current folder, and keep it in
    // view as the folders above it fill in, until the teacher moves in the list.
    for (QModelIndex up = current; up.isValid(); up = up.parent())
        folderList_->expand(up);
    revealCurrentFolder_ = current.isValid();
}

void AddPic::revealCurrentFolder()
{
    if (!revealCurrentFolder_)
        return;
    QTimer::singleShot(0, this, [this] {
        if (revealCurrentFolder_ && folderList_->currentIndex().isValid())
            folderList_->scrollTo(folderList_->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
}

void AddPic::chooseDrive(int index)
{
    if (index < 0 || index >= drives_.size())
        return;
    const QString root = drives_[index].rootPath;
    folderList_->setRootIndex(folders_->setRootPath(root));
    folderList_->selectionModel()->clearCurrentIndex();
    changeFolder(root);
}

void AddPic::changeFolder(const QString& folder)
{
    showPicturesOf(folder);
    hidePreview();
}

void AddPic::showPicturesOf(const QString& folder)
{
    fileFolder_ = folder;
    const QSignalBlocker quiet(fileList_);
    fileList_->clear();
    fileList_->addItems(clipart::pictureFilesIn(folder));
}

void AddPic::hidePreview()
{
    // What was in the preview can no longer be seen, so it can no longer be added.
    preview_->hide();
    picture_ = {};
    addButton_->setEnabled(false);
}

void AddPic::fileSelectionChanged()
{
    const QList<QListWidgetItem*> selected = fileList_->selectedItems();
    if (selected.isEmpty())
        return;
    picture_ = clipart::loadPictureFile(QDir(fileFolder_).filePath(selected.first()->text()));
    preview_->show();
    if (picture_.isNull()) {
        preview_->setPixmap(QPixmap());
        preview_->setText(clipart::kPictureNotLoaded);
    } else {
        preview_->setPixmap(QPixmap::fromImage(picture_.image));
    }
    addButton_->setEnabled(!picture_.isNull());
}

void AddPic::addPicture()
{
    if (picture_.isNull())
        return;
    Q_EMIT pictureChosen(picture_);
    close();
}
