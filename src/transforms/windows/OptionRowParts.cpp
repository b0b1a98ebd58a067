#include "transforms/windows/OptionRowParts.h"

#include "platform/windows/WidgetStyle.h"
#include "transforms/OptionTable.h"
#include "transforms/WordScan.h"

#include <QComboBox>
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

QPushButton* addGoButton(QWidget* parent, const QString& objectName, const QRect& place)
{
    auto* go = new QPushButton(QStringLiteral("Go!"), parent);
    go->setObjectName(objectName);
    go->setFont(timesFont(9.75));
    go->setGeometry(place);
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
    return {QStringLiteral("N"), QStringLiteral("how many")};
}

} // namespace

void nameRowControls(const OptionRowControls& row, const Option& option)
{
    QStringList words;
    for (qsizetype i = 0; i < option.pieces.size(); ++i) {
        words << option.pieces[i].trimmed();
        if (i < option.lists.size())
            words << listWords(option.lists[i].placeholder).inRow;
    }
    QString sentence = words.join(QLatin1Char(' ')).simplified();
    while (sentence.endsWith(QLatin1Char('.')))
        sentence.chop(1);
    if (row.go)
        row.go->setAccessibleName(QStringLiteral("Go: ") + sentence);
    for (qsizetype i = 0; i < row.lists.size() && i < option.lists.size(); ++i)
        row.lists[i]->setAccessibleName(sentence + QStringLiteral(": ") + listWords(option.lists[i].placeholder).asks);
}

QStringList shownEntries(const QList<QComboBox*>& lists)
{
    QStringList entries;
    for (const QComboBox* list : lists)
        entries << list->currentText();
    return entries;
}

QComboBox* findOptionList(const QList<OptionRowControls>& rows, const QString& name)
{
    for (const OptionRowControls& r : rows) {
        for (QComboBox* l : r.lists) {
            if (l->objectName() == name)
                return l;
        }
    }
    return nullptr;
}
