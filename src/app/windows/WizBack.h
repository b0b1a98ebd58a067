#pragma once

#include <QWidget>

class QLabel;

// The wizard backdrop: a picture over the whole screen, behind the passage source step, with
// a one-line instruction. It takes no input.
class WizBack : public QWidget {
    Q_OBJECT
public:
    explicit WizBack(QWidget* parent = nullptr);

    // Its controls carry the object names "Picture1" (the picture) and "Label1" (the instruction).

private:
    QLabel* picture_;
    QLabel* instruction_;
};
