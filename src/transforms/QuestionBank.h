#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringListModel>

#include <optional>

// The comprehension question bank: reading the question files, and the two question lists of
// the comprehension screen with the rules of its buttons.
//
// A question file has one question per line, every line (an empty one included) an entry, in
// file order. Lines end with CR LF; a lone LF or CR also ends a line. Each line is read as
// UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise.

namespace questionbank {

// The generic questions of the application folder.
inline const QString kGenericFile = QStringLiteral("\\compquestions.que");

// The question file of a passage file: its path with the last four characters replaced by
// ".que" ("story.rtf" -> "story.que"). Empty when the path is too short to have an extension.
QString passageQuestionFile(const QString& passageFile);

// The entries of a question file's contents.
QStringList decodeLines(const QByteArray& contents);

// The entries of a question file; no value when it cannot be opened or read. A file that is there
// but is no regular file (a folder, a pipe, a device) or is over filelimits::kQuestionFileBytes is
// refused unread, and *refusal (when given) gets the message that says so.
std::optional<QStringList> readFile(const QString& path, QString* refusal = nullptr);

} // namespace questionbank

// What the bank was read from.
struct QuestionBankRead {
    QStringList questions;      // the passage's own questions first, then the generic ones
    bool genericRead = false;   // false when the generic question file could not be read
    QString passageFileRefused; // the message when the passage's question file was refused unread
};

// Reads the bank: when the passage came from an included passage file, the questions of its
// question file (silently skipped when there is none or it cannot be read; refused with a message
// when it is no regular file or too large), then the generic questions of the application folder.
QuestionBankRead LoadQuestionBank(bool includedPassage, const QString& passageFile);

// The panel's modes: idle shows the two choices, picking the bank, writing the own question.
enum class QuestionMode { Idle, Picking, Writing };

// The two lists of the comprehension screen, as models that the screen's list views show:
// List1, the bank of questions that can still be picked, and List2, the questions on the
// worksheet in the order they were added. A question moves between them; it is never copied
// or lost. The handlers ask their confirmations through services().
class QuestionLists : public QObject {
    Q_OBJECT
public:
    explicit QuestionLists(QObject* parent = nullptr);

    QStringListModel* List1() { return &bank_; }
    QStringListModel* List2() { return &worksheet_; }

    // The questions on the worksheet, first entry first.
    QStringList questions() const { return worksheet_.stringList(); }
    QStringList bank() const { return bank_.stringList(); }
    void setBank(const QStringList& questions) { bank_.setStringList(questions); }

    QuestionMode mode() const { return mode_; }

    // A row of -1 stands for no selection. The add and remove handlers return true when they
    // moved a question.
    void ShowBankChoice();
    bool AddBankQuestion(int bankRow);
    void CancelBankChoice();
    void ShowOwnQuestionEntry();
    bool AddOwnQuestion(const QString& text);
    void CancelOwnQuestion();
    bool RemoveQuestion(int worksheetRow);

Q_SIGNALS:
    void modeChanged(QuestionMode mode);

private:
    void setMode(QuestionMode mode);
    static bool confirm(const QString& question);

    QStringListModel bank_;
    QStringListModel worksheet_;
    QuestionMode mode_ = QuestionMode::Idle;
};

inline const QString kAddQuestionConfirmation =
    QStringLiteral("Are you sure you want to add this question to your worksheet?");
inline const QString kRemoveQuestionConfirmation =
    QStringLiteral("Are you sure you want to remove this question from your worksheet?");
inline const QString kRemoveNothingSelected =
    QStringLiteral("You need to first highlight the question that you want to remove in the box above.");
inline const QString kGenericQuestionsUnreadable = QStringLiteral("The list of generic questions could not be read.");
