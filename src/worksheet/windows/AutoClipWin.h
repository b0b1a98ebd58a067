#pragma once

#include <QWidget>

#include "worksheet/ClipArt.h"

class ClosesOnOtherWindow;
class QLabel;
class QListWidget;
class QPushButton;

// The automatic clip-art options: one of the four supplied pictures, or none, for the composer
// to put on the title line of every new worksheet. "Save" writes the choice to line 4 of the
// settings file and into the AppState; "Cancel", and any other window of the program becoming
// active, close it without writing.
class AutoClipWin : public QWidget {
    Q_OBJECT
public:
    explicit AutoClipWin(QWidget* parent = nullptr);

private:
    void placeControls();
    void centreOnScreen();
    void updatePreview();
    void saveChoice();

    QLabel* background_;
    QLabel* heading_;
    QLabel* explanation_;
    QLabel* chooseLabel_;
    QListWidget* clipArtList_;
    QLabel* previewLabel_;
    QLabel* preview_;
    QPushButton* cancelButton_;
    QPushButton* saveButton_;
    ClosesOnOtherWindow* closer_;

    clipart::ClipArtOptions options_;
};
