#include "app/AppState.h"
#include "app/Settings.h"
#include "app/windows/Title.h"
#include "navigator/Navigator.h"
#include "platform/AppFolder.h"
#include "support/FreshAppState.h"
#include "support/TestServices.h"
#include "worksheet/ClipArt.h"
#include "worksheet/windows/AutoClipWin.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The automatic clip-art options over a temporary copy of the application folder.
class ClipArtOptionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StartUpFixture> fixture;

    QByteArray settingsBytes() const
    {
        QFile f(fixture->folder.path(QStringLiteral("qldata.dat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static QListWidget* list(QWidget* options)
    {
        return options->findChild<QListWidget*>(QStringLiteral("ClipArtList"));
    }
    static QLabel* preview(QWidget* options) { return options->findChild<QLabel*>(QStringLiteral("PreviewPicture")); }
    static QPushButton* button(QWidget* options, const char* name)
    {
        return options->findChild<QPushButton*>(QLatin1String(name));
    }

    static void clickEntry(QWidget* options, int row)
    {
        QListWidget* entries = list(options);
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                          entries->visualItemRect(entries->item(row)).center());
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StartUpFixture>();
        QVERIFY(fixture->folder.ready());
    }

    void cleanup() { fixture.reset(); }

    void look()
    {
        AutoClipWin options;
        QCOMPARE(options.windowTitle(), QStringLiteral("Auto ClipArt Options"));
        QCOMPARE(options.size(), QSize(518, 463));
        QCOMPARE(options.pos(), QPoint(512 - 259, 384 - 231));
        QVERIFY(!(options.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        auto* heading = options.findChild<QLabel*>(QStringLiteral("lblHeading"));
        QCOMPARE(heading->text(), QStringLiteral("Auto ClipArt Options"));
        QCOMPARE(heading->font().pointSizeF(), 36.0);
        QVERIFY(heading->font().underline());
        QCOMPARE(heading->geometry(), QRect(16, 6, 489, 71));
        auto* explanation = options.findChild<QLabel*>(QStringLiteral("lblExplanation"));
        QCOMPARE(explanation->text(),
                 QStringLiteral("These settings control what clipart, if any, is automatically inserted into your "
                                "worksheets when they are generated. You can choose any image from the list below, "
                                "or choose \"none\" if you do not want any clipart automatically added. The option "
                                "is always available for you to manually insert any clipart you want."));
        QCOMPARE(explanation->font().pointSizeF(), 14.25);
        // The whole explanation fits its place.
        QVERIFY(explanation->heightForWidth(explanation->width()) <= explanation->height());

        QStringList entries;
        for (int i = 0; i < list(&options)->count(); ++i)
            entries << list(&options)->item(i)->text();
        QCOMPARE(entries, (QStringList{QStringLiteral("<No Picture>"), QStringLiteral("Pic 1"), QStringLiteral("Pic 2"),
                                       QStringLiteral("Pic 3"), QStringLiteral("Pic 4")}));
        QCOMPARE(list(&options)->geometry(), QRect(78, 246, 115, 118));
        QCOMPARE(preview(&options)->geometry(), QRect(322, 246, 131, 123));
        QCOMPARE(button(&options, "cmdCancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(button(&options, "cmdCancel")->geometry(), QRect(58, 400, 131, 39));
        QCOMPARE(button(&options, "cmdSave")->text(), QStringLiteral("Save"));
        QCOMPARE(button(&options, "cmdSave")->font().pointSizeF(), 20.25);
        for (const char* caption : {"Choose One:", "Preview"}) {
            bool found = false;
            for (const QLabel* label : options.findChildren<QLabel*>()) {
                if (label->text() == QLatin1String(caption)) {
                    found = true;
                    QCOMPARE(label->palette().color(QPalette::Window), QColor(255, 255, 0));
                    QVERIFY(label->autoFillBackground());
                }
            }
            QVERIFY2(found, caption);
        }
    }

    void opensOnTheEntryThatLineFourNames_data()
    {
        QTest::addColumn<QByteArray>("line4");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("picture");
        QTest::newRow("nopic") << QByteArray("nopic") << 0 << false;
        QTest::newRow("pic1") << QByteArray("pic1") << 1 << true;
        QTest::newRow("pic3") << QByteArray("pic3") << 3 << true;
        QTest::newRow("pic4") << QByteArray("pic4") << 4 << true;
        QTest::newRow("not a key") << QByteArray("Pic3") << -1 << false;
        QTest::newRow("trailing blank") << QByteArray("pic2 ") << -1 << false;
    }

    void opensOnTheEntryThatLineFourNames()
    {
        QFETCH(QByteArray, line4);
        QFETCH(int, row);
        QFETCH(bool, picture);
        QVERIFY(fixture->folder.writeSettings("a\r\nb\r\n*****\r\n" + line4 + "\r\n"));
        AutoClipWin options;
        QCOMPARE(list(&options)->currentRow(), row);
        QCOMPARE(list(&options)->selectedItems().size(), row < 0 ? 0 : 1);
        QCOMPARE(!preview(&options)->pixmap().isNull(), picture);
    }

    void aClickedEntryIsPreviewed()
    {
        AutoClipWin options;
        options.show();
        clickEntry(&options, 2);
        const QImage shown = preview(&options)->pixmap().toImage();
        QCOMPARE(shown, clipart::loadPictureFile(fixture->folder.path(QStringLiteral("images/pic2.jpg")))
                            .image.convertToFormat(shown.format()));
        clickEntry(&options, 0);
        QVERIFY(preview(&options)->pixmap().isNull());
        QVERIFY(preview(&options)->text().isEmpty());
    }

    // A supplied picture replaced by clip art of another kind under the same name is drawn all the same.
    void aSuppliedPictureMayBeAMetafileOrAnSvg_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::newRow("metafile") << QStringLiteral("lo-shapes.wmf");
        QTest::newRow("SVG") << QStringLiteral("shapes.svg");
    }

    void aSuppliedPictureMayBeAMetafileOrAnSvg()
    {
        QFETCH(QString, fixtureName);
        const QString pic2 = fixture->folder.path(QStringLiteral("images/pic2.jpg"));
        QVERIFY(QFile::remove(pic2));
        QVERIFY(QFile::copy(QStringLiteral(QUILLORA_TEST_DATA "/pictures/") + fixtureName, pic2));
        AutoClipWin options;
        options.show();
        clickEntry(&options, 2);
        QVERIFY(!preview(&options)->pixmap().isNull());
        QVERIFY(preview(&options)->text().isEmpty());
        // The red rectangle in the drawing's top left corner.
        const QImage shown = preview(&options)->grab().toImage();
        const QColor corner = shown.pixelColor(shown.width() / 5, shown.height() / 5);
        QVERIFY2(corner.red() > 200 && corner.green() < 60 && corner.blue() < 60, qPrintable(corner.name()));
    }

    void aSuppliedPictureThatCannotBeLoadedSaysSo()
    {
        QVERIFY(QFile::remove(fixture->folder.path(QStringLiteral("images/pic3s.jpg"))));
        AutoClipWin options;
        options.show();
        clickEntry(&options, 3);
        QCOMPARE(preview(&options)->text(), clipart::kPictureNotLoaded);
        QVERIFY(preview(&options)->pixmap().isNull());
    }

    void saveWritesTheChoice_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("row"); // -1: no click
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("path"); // relative to the application folder; empty: as before
        QTest::newRow("Pic 3") << QByteArray("Quillora\r\n1.01\r\n*****\r\nnopic\r\n") << 3
                               << QByteArray("Quillora\r\n1.01\r\n*****\r\npic3\r\n") << true
                               << QStringLiteral("\\images\\pic3s.jpg");
        QTest::newRow("<No Picture> keeps the path")
            << QByteArray("a\r\nb\r\n*****\r\npic1\r\n") << 0 << QByteArray("a\r\nb\r\n*****\r\nnopic\r\n") << false
            << QString();
        QTest::newRow("unknown line 4 unchanged but for CR LF")
            << QByteArray("a\nb\r*****\nsunflower\n\nend") << -1
            << QByteArray("a\r\nb\r\n*****\r\nsunflower\r\n\r\nend\r\n") << true << QString();
        QTest::newRow("short file padded to four lines")
            << QByteArray("a\r\n") << 4 << QByteArray("a\r\n\r\n\r\npic4\r\n") << true
            << QStringLiteral("\\images\\pic4.jpg");
    }

    void saveWritesTheChoice()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, row);
        QFETCH(QByteArray, after);
        QFETCH(bool, enabled);
        QFETCH(QString, path);
        QVERIFY(fixture->folder.writeSettings(before));
        const QString earlier = QStringLiteral("/earlier/choice.jpg");
        appState().AutoClipArtEnabled = true;
        appState().AutoClipArtPath = earlier;

        TestServices box(TestServices::Framework::QtTest);
        QPointer<AutoClipWin> options = new AutoClipWin;
        options->show();
        if (row >= 0)
            clickEntry(options, row);
        QTest::mouseClick(button(options, "cmdSave"), Qt::LeftButton);
        QTRY_VERIFY(options.isNull());

        QCOMPARE(settingsBytes(), after);
        QCOMPARE(appState().AutoClipArtEnabled, enabled);
        QCOMPARE(appState().AutoClipArtPath, path.isEmpty() ? earlier : appfolder::path(path));
        if (path.endsWith(QLatin1String("pic3s.jpg")))
            QVERIFY(appState().AutoClipArtPath.endsWith(QStringLiteral("/images/pic3s.jpg")));
        QVERIFY(box->messages().isEmpty());
        QVERIFY(box.unexpected().isEmpty());
    }

    void cancelWritesNothing()
    {
        const QByteArray before("a\nb\n*****\npic1\n"); // a write would bring CR LF
        QVERIFY(fixture->folder.writeSettings(before));
        QPointer<AutoClipWin> options = new AutoClipWin;
        options->show();
        clickEntry(options, 4);
        QTest::mouseClick(button(options, "cmdCancel"), Qt::LeftButton);
        QTRY_VERIFY(options.isNull());
        QCOMPARE(settingsBytes(), before);
        QVERIFY(!appState().AutoClipArtEnabled);
    }

    void aSaveThatCannotWriteSaysSoAndKeepsTheWindow()
    {
        TestServices box(TestServices::Framework::QtTest);
        QPointer<AutoClipWin> options = new AutoClipWin;
        options->show();
        QVERIFY(QFile::remove(fixture->folder.path(QStringLiteral("qldata.dat"))));
        QVERIFY(QDir(fixture->folder.root()).mkdir(QStringLiteral("qldata.dat")));
        clickEntry(options, 2);
        box->answer(Services::Answer::Ok);
        QTest::mouseClick(button(options, "cmdSave"), Qt::LeftButton);
        QCOMPARE(box->messageTexts().size(), 1);
        QVERIFY(box->messageTexts().first().startsWith(QStringLiteral("The clip-art choice could not be saved: ")));
        QVERIFY(!options.isNull());
        QVERIFY(options->isVisible());
        QVERIFY(!appState().AutoClipArtEnabled);
        QVERIFY(box.unexpected().isEmpty());
        delete options;
    }

    // From the main menu: "AutoClipArt Options" opens the window; a click on the main menu closes
    // it and the earlier choice stays, in the file and in the AppState.
    void aClickOnTheMainMenuClosesWithoutWriting()
    {
        const QByteArray before("Quillora\n1.01\n*****\npic2\n");
        QVERIFY(fixture->folder.writeSettings(before));
        TestServices box(TestServices::Framework::QtTest);
        Navigator navigator;
        navigator.showMainMenu();
        Title* menu = navigator.mainMenu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowActive(menu));
        const AppState chosen = appState();
        QVERIFY(chosen.AutoClipArtEnabled);

        menu->findChild<QAction*>(QStringLiteral("tbClipArt"))->trigger();
        QPointer<AutoClipWin> options = navigator.clipArtOptions();
        QVERIFY(options);
        QTRY_COMPARE(QGuiApplication::focusWindow(), options->windowHandle());
        QCOMPARE(list(options)->currentRow(), 2);
        clickEntry(options, 0);

        menu->activateWindow();
        QTRY_VERIFY(options.isNull());
        QCOMPARE(settingsBytes(), before);
        QCOMPARE(appState().AutoClipArtEnabled, chosen.AutoClipArtEnabled);
        QCOMPARE(appState().AutoClipArtPath, chosen.AutoClipArtPath);
        QVERIFY(box.unexpected().isEmpty());
        delete menu;
    }
};

QTEST_MAIN(ClipArtOptionsTest)
#include "auto_clip_win_test.moc"
