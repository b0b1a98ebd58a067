#pragma once

#include "transforms/windows/OptionRowParts.h"

#include <QList>
#include <QObject>
#include <QString>

class PassageBoxes;
struct Option;
struct OptionHeading;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The option rows of the proofreading screen (Step2ED): a dark green panel inside the screen's
// option frame with three headings and a row for each proofreading option of the option table
// (OptionTable.h), each a yellow label with its lists lying in the gaps between the label's
// words and a "Go!" button over the label's right end. A "Go!" runs its option on the screen's
// passage with the entries its lists show.
//
// The controls are children of the option frame (so they live and die with the screen); this
// object only wires them and must not outlive the frame or the passage.
class ProofreadingRows : public QObject {
    Q_OBJECT
public:
    // Rows, top to bottom: row i is the i-th proofreading option of the option table. The names
    // are for callers that mean one row in particular.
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
    };

    // Builds the panel inside optionFrame (coordinates in the frame, in twips) and fills the lists
    // with their entries, each showing its entry at load.
    ProofreadingRows(QWidget* optionFrame, PassageBoxes& boxes, QObject* parent = nullptr);

    QFrame* panel() const { return panel_; }
    QList<QLabel*> headings() const { return headings_; }
    int rowCount() const { return int(rows_.size()); }
    QLabel* label(Row row) const { return rows_[row].label; }
    QPushButton* goButton(Row row) const { return rows_[row].go; }
    // A list by its control name ("SPCombo1", "PunCombo2", ...); nullptr for an unknown name.
    QComboBox* list(const QString& name) const { return findOptionList(rows_, name); }

    // Runs the row's option as its "Go!" does.
    void go(Row row);

Q_SIGNALS:
    // After a row's option ran; wrote says whether it put new text into PrevBox.
    void optionApplied(ProofreadingRows::Row row, bool wrote);

private:
    QLabel* addHeading(const OptionHeading& place);
    void addRow(const Option& option);
    // The label's words with a gap opened by spaces under each list, in a font narrowed just
    // enough for the words to stay clear of the lists and the "Go!" button.
    void fitLabel(QLabel* label, const QStringList& pieces, const QList<QComboBox*>& lists, int goX);

    PassageBoxes& boxes_;
    QFrame* panel_ = nullptr;
    QList<QLabel*> headings_;
    QList<const Option*> options_;
    QList<OptionRowControls> rows_;
};
