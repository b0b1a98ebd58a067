#pragma once

#include <QList>
#include <QWidget>

#include "worksheet/ClipArt.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

// The picture picker: browse drives and folders for a picture file, preview it, and hand it to
// the worksheet with "Add This Picture". Modeless: the editor stays usable while it is open, and
// the picture goes wherever the worksheet's caret is when the button is pressed. The clipboard
// is never touched.
class AddPic : public QWidget {
    Q_OBJECT
public:
    explicit AddPic(QWidget* parent = nullptr);

    // The folder the file list shows.
    QString fileListFolder() const { return fileFolder_; }

Q_SIGNALS:
    // "Add This Picture" was pressed with this picture in the preview; the picker then closes.
    void pictureChosen(const picturefile::Picture& picture);

private:
    void placeControls();
    void centreOnScreen();
    void showFolderListAt(const QString& folder);
    void revealCurrentFolder();
    void chooseDrive(int index);
    void changeFolder(const QString& folder);
    void showPicturesOf(const QString& folder);
    void fileSelectionChanged();
    void addPicture();
    void hidePreview();

    QLabel* background_;
    QLabel* locationLabel_;
    QTreeView* folderList_;
    QFileSystemModel* folders_;
    QLabel* picturesLabel_;
    QListWidget* fileList_;
    QLabel* driveLabel_;
    QComboBox* driveList_;
    QLabel* preview_;
    QPushButton* addButton_;
    QPushButton* cancelButton_;

    QList<clipart::PictureDrive> drives_;
    QString fileFolder_;
    picturefile::Picture picture_;
    bool revealCurrentFolder_ = false;
};
