#pragma once

#include "transforms/QuestionBank.h"

#include <QWidget>

class CaptionFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// The question panel of Step2COMP's option frame: the teacher picks questions from the bank
// (List1) or types one (Text1), and the chosen ones gather in "Questions on this worksheet:"
// (List2), from which they can be removed again. Three modes: idle shows the two choices,
// picking the bank with its add and cancel buttons, writing the own question's box.
//
// Placed at the top left of the option frame, over the frame's design width and down to the
// bottom of the question frame ("Help!" stays clear below it). Transparent: the frame's green
// shows through.
class QuestionPanel : public QWidget {
    Q_OBJECT
public:
    explicit QuestionPanel(QWidget* optionFrame);
    ~QuestionPanel() override;

    // The screen's load step: fills the bank. A generic question file that cannot be read
    // leaves the bank with what was read and says so once.
    void loadBank(bool includedPassage, const QString& passageFile);

    QuestionLists& lists() { return lists_; }
    // The questions on the worksheet, first entry first.
    QStringList questions() const { return lists_.questions(); }

private:
    void build();
    void showMode(QuestionMode mode);

    void addBankQuestion();
    void addOwnQuestion();
    void removeQuestion();

    QuestionLists lists_;

    QLabel* heading_ = nullptr;
    QPushButton* bankButton_ = nullptr;
    QLabel* bankHint_ = nullptr;
    QListView* bankList_ = nullptr;
    QPushButton* cancelBankButton_ = nullptr;
    QPushButton* addBankButton_ = nullptr;
    QLabel* separator_ = nullptr;
    QPushButton* ownButton_ = nullptr;
    QLabel* ownHint_ = nullptr;
    QLineEdit* ownText_ = nullptr;
    QPushButton* cancelOwnButton_ = nullptr;
    QPushButton* addOwnButton_ = nullptr;
    CaptionFrame* questionFrame_ = nullptr;
    QListView* worksheetList_ = nullptr;
    QPushButton* removeButton_ = nullptr;
};
