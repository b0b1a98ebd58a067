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
