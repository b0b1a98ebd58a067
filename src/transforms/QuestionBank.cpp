#include "transforms/QuestionBank.h"

#include "platform/AppFolder.h"
#include "platform/FileLimits.h"
#include "platform/Services.h"
#include "platform/TextDecoding.h"

#include <QFileInfo>

namespace questionbank {

QString passageQuestionFile(const QString& passageFile)
{
    if (passageFile.size() <= 4)
        return {};
    return passageFile.chopped(4) + QStringLiteral(".que");
}

QStringList decodeLines(const QByteArray& contents)
{
    QByteArrayView rest(contents);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QStringList lines;
    while (!rest.isEmpty()) {
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != '\r' && rest[end] != '\n')
            ++end;
        lines << textdecoding::fromEightBit(rest.first(end));
        qsizetype next = end;
        if (next < rest.size())
            next += (rest[next] == '\r' && next + 1 < rest.size() && rest[next + 1] == '\n') ? 2 : 1;
        rest = rest.sliced(next);
    }
    return lines;
}

std::optional<QStringList> readFile(const QString& path, QString* refusal)
{
    if (path.isEmpty())
        return std::nullopt;
    const filelimits::FileRead read = filelimits::readFile(path, filelimits::kQuestionFileBytes);
    switch (read.outcome) {
    case filelimits::ReadOutcome::Read:
        return decodeLines(read.bytes);
    case filelimits::ReadOutcome::NotAFile:
    case filelimits::ReadOutcome::TooLarge:
        if (refusal) {
            *refusal =
                QStringLiteral("The questions in %1 were not read: %2.").arg(QFileInfo(path).fileName(), read.reason);
        }
        break;
    case filelimits::ReadOutcome::Missing:
    case filelimits::ReadOutcome::Failed:
        break;
    }
    return std::nullopt;
}

} // namespace questionbank

QuestionBankRead LoadQuestionBank(bool includedPassage, const QString& passageFile)
{
    QuestionBankRead read;
    if (includedPassage) {
        if (auto own = questionbank::readFile(questionbank::passageQuestionFile(passageFile), &read.passageFileRefused))
            read.questions = *own;
    }
    if (auto generic = questionbank::readFile(appfolder::path(questionbank::kGenericFile))) {
        read.questions += *generic;
        read.genericRead = true;
    }
    return read;
}

QuestionLists::QuestionLists(QObject* parent)
    : QObject(parent)
{
}

namespace {

void append(QStringListModel& list, const QString& text)
{
    const int row = list.rowCount();
    list.insertRows(row, 1);
    list.setData(list.index(row), text);
}

QString entry(const QStringListModel& list, int row)
{
    if (row < 0 || row >= list.rowCount())
        return {};
    return list.index(row).data().toString();
}

} // namespace

bool QuestionLists::confirm(const QString& question)
{
    return services().message(question, {}, Services::Buttons::YesNo) != Services::Answer::No;
}

void QuestionLists::setMode(QuestionMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    Q_EMIT modeChanged(mode);
}

void QuestionLists::ShowBankChoice() { setMode(QuestionMode::Picking); }

bool QuestionLists::AddBankQuestion(int bankRow)
{
    const QString question = entry(bank_, bankRow);
    if (question.isEmpty())
        return false;
    if (!confirm(kAddQuestionConfirmation))
        return false;
    append(worksheet_, question);
    bank_.removeRows(bankRow, 1);
    setMode(QuestionMode::Idle);
    return true;
}

void QuestionLists::CancelBankChoice() { setMode(QuestionMode::Idle); }

void QuestionLists::ShowOwnQuestionEntry() { setMode(QuestionMode::Writing); }

bool QuestionLists::AddOwnQuestion(const QString& text)
{
    if (text.isEmpty())
        return false;
    if (!confirm(kAddQuestionConfirmation))
        return false;
    append(worksheet_, text);
    setMode(QuestionMode::Idle);
    return true;
}

void QuestionLists::CancelOwnQuestion() { setMode(QuestionMode::Idle); }

bool QuestionLists::RemoveQuestion(int worksheetRow)
{
    const QString question = entry(worksheet_, worksheetRow);
    if (question.isEmpty()) {
        services().message(kRemoveNothingSelected);
        return false;
    }
    if (!confirm(kRemoveQuestionConfirmation))
        return false;
    append(bank_, question);
    worksheet_.removeRows(worksheetRow, 1);
    return true;
}
