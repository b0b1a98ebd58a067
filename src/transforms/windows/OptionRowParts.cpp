#include "transforms/windows/OptionRowParts.h"

#include "platform/windows/WidgetStyle.h"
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
