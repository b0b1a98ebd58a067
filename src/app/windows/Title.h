#pragma once

#include "app/AppState.h"
#include "app/Settings.h"

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QTimer;
class QToolBar;

// The main menu. Every activity starts here: the three worksheet buttons start the wizard,
// the toolbar opens a saved worksheet, the automatic clip-art options and the about box, or
// quits. Creating it runs its load step (background, layout, settings file, worksheets folder);
// once it is on screen it runs the first-run check.
class Title : public QWidget {
    Q_OBJECT
public:
    explicit Title(QWidget* parent = nullptr);

    // The controls carry the object names of the screen's design ("Toolbar1", "tbOpen",
    // "tbClipArt", "tbAbout", "tbQuit", "Picture1", "cmdCloze", "cmdProof", "cmdComp").

    QString pathbox;             // the folder the worksheets-folder check lists
    SettingsLines settingsLines; // the settings file as read at load

Q_SIGNALS:
    void wizardWanted();
    void openSavedWorksheetWanted(const QString& path);
    void autoClipArtOptionsWanted();
    void aboutWanted();
    void quitWanted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void runFirstRunCheck();
    void startWorksheet(SheetKind kind);
    void openSavedWorksheet();

    QToolBar* toolbar_;
    QAction* openAction_ = nullptr;
    QAction* clipArtAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QLabel* picture_;
    QPushButton* clozeButton_;
    QPushButton* proofButton_;
    QPushButton* compButton_;
    QTimer* firstRunTimer_;
    bool firstShow_ = true;
};
