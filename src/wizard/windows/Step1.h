#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;

// The passage source step: where the reading passage comes from. It records the choice in
// AppState and asks for the preparation screen of the current worksheet kind.
//
// It is made as a tool window of the wizard backdrop (its parent), which it hides and shows
// again round the clipboard instruction.
class Step1 : public QWidget {
    Q_OBJECT
public:
    explicit Step1(QWidget* backdrop = nullptr);

    QRadioButton* option(int index) const { return options_[index]; } // 0 file, 1 clipboard, 2 typed

Q_SIGNALS:
    // "<- Back": the main menu is wanted; the navigator closes this step and the backdrop.
    void mainMenuWanted();
    // "Continue->" with PassageSource (and SelectedFile) set: the preparation screen of
    // AppState::WorksheetKind is wanted. If it loads, the navigator closes this step and the
    // backdrop; if not, this step stays as it is.
    void preparationWanted();
    // The step was closed, by whatever means.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void continueToPreparation();
    bool acquireClipboardPassage();
    bool choosePassageFile();

    QLabel* label_ = nullptr;
    QRadioButton* options_[3] = {};
    QPushButton* backButton_ = nullptr;
    QPushButton* continueButton_ = nullptr;
};
