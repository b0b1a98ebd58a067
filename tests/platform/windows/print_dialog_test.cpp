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

    // A name chosen in a save dialog ends as the dialog's filter does, whatever dots it holds.
    void savedNamesGetTheFilterEnding_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        const QString rtf = QStringLiteral("Worksheets (*.rtf)|*.rtf");
        QTest::newRow("no ending") << "/w/frogs" << rtf << "/w/frogs.rtf";
        QTest::newRow("a dot in the name") << "/w/Week 3.5 frogs" << rtf << "/w/Week 3.5 frogs.rtf";
        QTest::newRow("another ending") << "/w/notes.txt" << rtf << "/w/notes.txt.rtf";
        QTest::newRow("its ending") << "/w/notes.rtf" << rtf << "/w/notes.rtf";
        QTest::newRow("its ending in capitals") << "/w/NOTES.RTF" << rtf << "/w/NOTES.RTF";
        QTest::newRow("a dot at the end") << "/w/notes." << rtf << "/w/notes.rtf";
        QTest::newRow("a dotted folder") << "/w.d/ab" << rtf << "/w.d/ab.rtf";
        QTest::newRow("pdf") << "/w/v1.2"
                             << "PDF Files (*.pdf)|*.pdf"
                             << "/w/v1.2.pdf";
        QTest::newRow("any file") << "/w/v1.2"
                                  << "All (*.*)|*.*"
                                  << "/w/v1.2";
    }
    void savedNamesGetTheFilterEnding()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QCOMPARE(withFilterEnding(typed, filter), saved);
    }
};

QTEST_MAIN(PrintDialogTest)
#include "print_dialog_test.moc"
