#pragma once

#include <QList>
#include <QObject>
#include <QString>

class PassageBoxes;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The option rows of the proofreading screen (Step2ED): a dark green panel inside the screen's
// option frame with three headings and nine rows, each a yellow label with its lists lying in
// the gaps between the label's words and a "Go!" button over the label's right end. A "Go!"
// runs its option on the screen's passage with the entries its lists show.
//
// The controls are children of the option frame (so they live and die with the screen); this
// object only wires them and must not outlive the frame or the passage.
class ProofreadingRows : public QObject {
    Q_OBJECT
public:
    // Rows, top to bottom.
    enum Row {
        MisspellEveryNthRow,
        MisspellLongWordsRow,
        MisspellRandomWordsRow,
        RemoveCapitalsRow,
        CapitalizeRow,
        RemovePunctuationRow,
        AddPunctuationRow,
        RemoveWordsRow,
        RearrangeWordsRow,
        RowCount
    };

    // Builds the panel inside optionFrame (coordinates in the frame, in twips) and fills the lists
    // with their entries, each showing its entry at load.
    ProofreadingRows(QWidget* optionFrame, PassageBoxes& boxes, QObject* parent = nullptr);

    QFrame* panel() const { return panel_; }
    QList<QLabel*> headings() const { return headings_; }
    QLabel* label(Row row) const { return rows_[row].label; }
    QPushButton* goButton(Row row) const { return rows_[row].go; }
    // A list by its control name ("SPCombo1", "PunCombo2", ...); nullptr for an unknown name.
    QComboBox* list(const QString& name) const;

    // Runs the row's option as its "Go!" does.
    void go(Row row);

Q_SIGNALS:
    // After a row's option ran; wrote says whether it put new text into PrevBox.
    void optionApplied(ProofreadingRows::Row row, bool wrote);

private:
    struct RowControls {
        QLabel* label = nullptr;
        QPushButton* go = nullptr;
        QList<QComboBox*> lists;
    };

    QLabel* addHeading(const QString& text, double left, double top);
    QComboBox* addList(const QString& name, double left, double top, double width);
    // A row: its label's words in pieces, with a list in each gap between pieces.
    void addRow(Row row, const QStringList& pieces, const QList<QComboBox*>& lists, double labelLeft,
                double top, double goLeft);
    QString entry(Row row, int index) const;

    PassageBoxes& boxes_;
    QFrame* panel_ = nullptr;
    QList<QLabel*> headings_;
    RowControls rows_[RowCount];
};
