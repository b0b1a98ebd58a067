#include "platform/windows/QtServices.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QtTest>

// The printer dialog as the program sets it up, checked on a real dialog that is never shown:
// the directions ask for their selection but no page range, and no printing to a file.
class PrintDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offersOnlyTheAskedChoices_data()
    {
        QTest::addColumn<bool>("allowSelection");
        QTest::addColumn<QAbstractPrintDialog::PrintDialogOption>("option");
        QTest::addColumn<bool>("offered");
        using D = QAbstractPrintDialog;
        for (const bool selection : {true, false}) {
            const char* who = selection ? "directions" : "no selection";
            QTest::addRow("%s: page range", who) << selection << D::PrintPageRange << false;
            QTest::addRow("%s: current page", who) << selection << D::PrintCurrentPage << false;
            QTest::addRow("%s: print to file", who) << selection << D::PrintToFile << false;
            QTest::addRow("%s: selection", who) << selection << D::PrintSelection << selection;
            QTest::addRow("%s: page size", who) << selection << D::PrintShowPageSize << true;
        }
    }

    void offersOnlyTheAskedChoices()
    {
        QFETCH(bool, allowSelection);
        QFETCH(QAbstractPrintDialog::PrintDialogOption, option);
        QFETCH(bool, offered);
        QPrinter printer;
        QPrintDialog dialog(&printer);
        dialog.setOptions(printDialogOptions(allowSelection));
        QCOMPARE(dialog.testOption(option), offered);
    }
};

QTEST_MAIN(PrintDialogTest)
#include "print_dialog_test.moc"
