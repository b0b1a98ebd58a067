#include "platform/RichTextBox.h"
#include "platform/windows/RichTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {
struct PastingView : RichTextView {
    using RichTextView::insertFromMimeData;
    using RichTextView::RichTextView;
};
} // namespace

class RichTextViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clicksAndReleasesReachTheBox()
    {
        RichTextBox box;
        box.setPlainText(QStringLiteral("one two three"));
        RichTextView view(&box);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy clicked(&box, &RichTextBox::clicked);
        QSignalSpy released(&box, &RichTextBox::mouseReleased);

        QTextCursor atTwo(box.document());
        atTwo.setPosition(5);
        const QPoint onTwo = view.cursorRect(atTwo).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onTwo);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked[0][0].toInt(), 5);
        QCOMPARE(box.selectionStart(), 5);
        QCOMPARE(released.size(), 1);

        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, onTwo);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(released.size(), 2);
        QCOMPARE(released[1][0].value<Qt::MouseButton>(), Qt::RightButton);
    }

    void boxAndViewShareTheCaret()
    {
        RichTextBox box;
        box.setPlainText(QStringLiteral("abcdef"));
        RichTextView view(&box);
        box.select(2, 3);
        QCOMPARE(view.textCursor().selectionStart(), 2);
        QCOMPARE(view.textCursor().selectedText(), QStringLiteral("cde"));
    }

    void pasteBringsPlainTextOnly()
    {
        RichTextBox box;
        box.setPlainText(QStringLiteral("[]"));
        PastingView view(&box);
        box.setCaret(1);
        QMimeData mime;
        mime.setHtml(QStringLiteral("<b>bold</b> text"));
        mime.setText(QStringLiteral("bold text\r\nnext"));
        view.insertFromMimeData(&mime);
        QCOMPARE(box.plainText(), QStringLiteral("[bold text\nnext]"));
        box.select(1, 4);
        QCOMPARE(box.selectionFormat().bold, std::optional<bool>(false));
    }

    // A whole new text in a box a window shows is laid out a step at a time from the event loop,
    // not at once before the window can answer again; and once laid out it is all there.
    void aWholeNewTextIsLaidOutInSteps_data()
    {
        QTest::addColumn<bool>("fromRtf");
        QTest::newRow("worksheet read from RTF") << true;
        QTest::newRow("plain passage") << false;
    }
    void aWholeNewTextIsLaidOutInSteps()
    {
        QFETCH(bool, fromRtf);
        constexpr int kParagraphs = 50000;
        RichTextBox box;
        RichTextView view(&box);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (fromRtf)
            QVERIFY(box.loadRtf("{\\rtf1\\ansi " + QByteArray("\\par x").repeated(kParagraphs) + "}"));
        else
            box.setPlainText(QStringLiteral("\nx").repeated(kParagraphs));
        const QTextDocument* doc = box.document();
        QCOMPARE(doc->blockCount(), kParagraphs + 1);
        QCOMPARE(doc->lastBlock().layout()->lineCount(), 0); // not laid out yet
        QCOMPARE(box.selectionStart(), 0);
        const QRectF last = doc->documentLayout()->blockBoundingRect(doc->lastBlock());
        const QRectF first = doc->documentLayout()->blockBoundingRect(doc->firstBlock());
        QCOMPARE(doc->lastBlock().layout()->lineCount(), 1);
        QVERIFY2(last.top() >= first.height() * kParagraphs * 0.99, "every paragraph has its line");
    }
};

QTEST_MAIN(RichTextViewTest)
#include "rich_text_view_test.moc"
