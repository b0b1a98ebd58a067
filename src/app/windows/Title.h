#pragma once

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

    // The controls, named as the screen's design names them.
    QToolBar* Toolbar1;
    QAction* tbOpen;
    QAction* tbClipArt;
    QAction* tbAbout;
    QAction* tbQuit;
    QLabel* Picture1;
    QPushButton* cmdCloze;
    QPushButton* cmdProof;
    QPushButton* cmdComp;
    QTimer* Timer1;
    QString pathbox;             // the folder the worksheets-folder check lists
    SettingsLines settingsLines; // the settings file as read at load

signals:
    void wizardWanted();
    void openSavedWorksheetWanted(const QString& path);
    void autoClipArtOptionsWanted();
    void aboutWanted();
    void quitWanted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Timer1_Timer();
    void cmdCloze_Click();
    void cmdProof_Click();
    void cmdComp_Click();
    void OpenSavedWorksheet();

    bool firstShow_ = true;
};
