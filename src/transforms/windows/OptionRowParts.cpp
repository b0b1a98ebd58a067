#include "transforms/windows/OptionRowParts.h"

#include "platform/Twips.h"
#include "platform/windows/WidgetStyle.h"
#include "transforms/OptionTable.h"
#include "transforms/WordScan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

QComboBox* addOptionList(QWidget* parent, const OptionList& list, const QRect& place)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(list.name);
    combo->setEditable(false); // pick-only
    combo->setFont(timesFont(9.75));
    combo->setGeometry(place);
    combo->addItems(list.entries);
    combo->setCurrentIndex(list.shownIndex());
    return combo;
}

QWidget* addOptionInput(QWidget* parent, const OptionInput& input, const QRect& place)
{
    QWidget* widget = nullptr;
    if (input.kind == OptionInputKind::List) {
        widget = addOptionList(parent, input.list, place);
    } else {
        auto* box = new QLineEdit(parent);
        box->setObjectName(input.list.name);
        box->setFont(timesFont(9.75));
        box->setGeometry(place);
        widget = box;
    }
    if (!input.accessibleName.isEmpty())
        widget->setAccessibleName(input.accessibleName);
    return widget;
}

QPushButton* addGoButton(QWidget* parent, const QString& objectName, const QRect& place, const QString& purpose)
{
    auto* go = new QPushButton(QStringLiteral("Go!"), parent);
    go->setObjectName(objectName);
    go->setFont(timesFont(9.75));
    go->setGeometry(place);
    if (!purpose.isEmpty())
        go->setAccessibleName(QStringLiteral("Go: ") + purpose);
    return go;
}

namespace {

// How the row reads a list's choice, and what its list asks for.
struct ListWords {
    QString inRow;
    QString asks;
};

ListWords listWords(const QString& placeholder)
{
    if (placeholder == QLatin1String("ORD"))
        return {QStringLiteral("Nth"), QStringLiteral("which")};
    if (placeholder == QLatin1String("MARK"))
        return {QStringLiteral("mark"), QStringLiteral("which mark")};
    if (placeholder == QLatin1String("WORDS"))
        return {QStringLiteral("words"), QStringLiteral("which words")};
    return {QStringLiteral("N"), QStringLiteral("how many")};
}

} // namespace

void nameRowControls(const OptionRowControls& row, const Option& option)
{
    QStringList words;
    for (qsizetype i = 0; i < option.pieces.size(); ++i) {
        words << option.pieces[i].trimmed();
        if (i < option.inputs.size())
            words << listWords(option.inputs[i].placeholder).inRow;
    }
    QString sentence = words.join(QLatin1Char(' ')).simplified();
    while (sentence.endsWith(QLatin1Char('.')))
        sentence.chop(1);
    // A row that says what it does in its own words keeps them.
    if (row.go && option.purpose.isEmpty())
        row.go->setAccessibleName(QStringLiteral("Go: ") + sentence);
    for (qsizetype i = 0; i < row.inputs.size() && i < option.inputs.size(); ++i) {
        const OptionInput& input = option.inputs[i];
        if (input.accessibleName.isEmpty())
            row.inputs[i]->setAccessibleName(sentence + QStringLiteral(": ") + listWords(input.placeholder).asks);
    }
}

QCheckBox* addOptionCheck(QWidget* parent, const OptionCheck& check)
{
    auto* box = new QCheckBox(check.text, parent);
    box->setObjectName(check.name);
    box->setAccessibleName(check.text);
    box->setFont(timesFont(12));
    box->setChecked(false);
    box->setGeometry(twips::rect(check.place));
    return box;
}

QStringList shownEntries(const QList<QWidget*>& inputs)
{
    QStringList entries;
    for (const QWidget* input : inputs) {
        if (const auto* list = qobject_cast<const QComboBox*>(input))
            entries << list->currentText();
        else if (const auto* box = qobject_cast<const QLineEdit*>(input))
            entries << box->text();
    }
    return entries;
}

QWidget* findOptionInput(const QList<OptionRowControls>& rows, const QString& name)
{
    for (const OptionRowControls& r : rows) {
        for (QWidget* input : r.inputs) {
            if (input->objectName() == name)
                return input;
        }
    }
    return nullptr;
}

QComboBox* findOptionList(const QList<OptionRowControls>& rows, const QString& name)
{
    return qobject_cast<QComboBox*>(findOptionInput(rows, name));
}
