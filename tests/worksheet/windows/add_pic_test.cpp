#include "platform/AppFolder.h"
#include "platform/RichTextBox.h"
#include "support/FreshAppState.h"
#include "support/TestServices.h"
#include "worksheet/ClipArt.h"
#include "worksheet/windows/AddPic.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTreeView>
#include <QUrl>

// The picture picker over a temporary copy of the application folder.
class AddPicTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StartUpFixture> fixture;

    static QListWidget* fileList(AddPic& picker) { return picker.findChild<QListWidget*>(QStringLiteral("FileList")); }
    static QPushButton* addButton(AddPic& picker)
    {
        return picker.findChild<QPushButton*>(QStringLiteral("cmdAddPicture"));
    }
    static QLabel* preview(AddPic& picker) { return picker.findChild<QLabel*>(QStringLiteral("PreviewBox")); }

    // A click on the file of that name, as the teacher would.
    static void clickFile(AddPic& picker, const QString& name)
    {
        QListWidget* list = fileList(picker);
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StartUpFixture>();
        QVERIFY(fixture->folder.ready());
        QGuiApplication::clipboard()->setText(QStringLiteral("what the teacher copied"));
    }

    void cleanup() { fixture.reset(); }

    void look()
    {
        AddPic picker;
        QCOMPARE(picker.windowTitle(), QStringLiteral("Add A Picture"));
        QCOMPARE(picker.size(), QSize(450, 375));
        QCOMPARE(picker.pos(), QPoint(512 - 225, 384 - 187));
        QVERIFY(!(picker.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!picker.isModal());
        QCOMPARE(picker.palette().color(QPalette::Window), QColor(128, 255, 128));

        QStringList captions;
        for (const QLabel* label : picker.findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                captions << label->text();
        }
        captions.sort();
        QCOMPARE(captions, (QStringList{QStringLiteral("Change Drive:"), QStringLiteral("File Location:"),
                                        QStringLiteral("Pictures Available:")}));
        QCOMPARE(fileList(picker)->geometry(), QRect(12, 220, 177, 84));
        QCOMPARE(picker.findChild<QTreeView*>(QStringLiteral("FolderList"))->geometry(), QRect(8, 28, 177, 171));
        QCOMPARE(picker.findChild<QComboBox*>(QStringLiteral("DriveList"))->x(), 12);
        QCOMPARE(preview(picker)->geometry(), QRect(236, 36, 193, 181));
        QCOMPARE(addButton(picker)->text(), QStringLiteral("Add This Picture"));
        QCOMPARE(addButton(picker)->geometry(), QRect(264, 261, 149, 37));
        QVERIFY(!addButton(picker)->isEnabled());
        QCOMPARE(picker.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel"));
    }

    void opensOnTheImagesFolderWhileTheFolderListShowsTheCurrentFolder()
    {
        QFile::remove(fixture->folder.path(QStringLiteral("images/.keep")));
        QFile upper(fixture->folder.path(QStringLiteral("images/SCAN.GIF")));
        QVERIFY(upper.open(QIODevice::WriteOnly));
        upper.close();
        AddPic picker;
        QCOMPARE(picker.fileListFolder(), appfolder::path(QStringLiteral("\\images")));
        QStringList shown;
        for (int i = 0; i < fileList(picker)->count(); ++i)
            shown << fileList(picker)->item(i)->text();
        QCOMPARE(shown, clipart::pictureFilesIn(fixture->folder.path(QStringLiteral("images"))));
        QVERIFY(shown.contains(QStringLiteral("pic3s.jpg")));
        QVERIFY(shown.contains(QStringLiteral("SCAN.GIF")));

        auto* folders = picker.findChild<QTreeView*>(QStringLiteral("FolderList"));
        auto* model = qobject_cast<QFileSystemModel*>(folders->model());
        QVERIFY(model);
        QCOMPARE(model->filePath(folders->currentIndex()), QDir::currentPath());
    }

    void aClickedFileIsPreviewedAndCanBeAdded()
    {
        AddPic picker;
        picker.show();
        clickFile(picker, QStringLiteral("pic3s.jpg"));
        QVERIFY(addButton(picker)->isEnabled());
        QVERIFY(preview(picker)->isVisible());
        QVERIFY(!preview(picker)->pixmap().isNull());
    }

    // Clip art of every kind: metafiles (made by LibreOffice, and by hand with every record),
    // SVG and PNG are previewed, and "Add This Picture" puts the bitmap at its printed size into
    // the worksheet, a drawing at print resolution.
    void everyKindOfClipArtIsPreviewedAndAdded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPointF>("inkAt");   // where the drawing has ink, as fractions of the picture
        QTest::addColumn<QPointF>("blankAt"); // and where it has none
        QTest::addColumn<QSizeF>("inches");   // the printed size
        QTest::addColumn<double>("dpi");      // of the bitmap in the worksheet
        QTest::newRow("LibreOffice metafile") << QStringLiteral("lo-shapes.wmf") << QPointF(0.2, 0.2)
                                              << QPointF(0.9, 0.9) << QSizeF(9856 / 2540.0, 7210 / 2540.0) << 300.0;
        QTest::newRow("LibreOffice metafile with a bitmap")
            << QStringLiteral("lo-bitmap.wmf") << QPointF(0.1, 0.1) << QPointF(0.8, 0.02)
            << QSizeF(7424 / 2540.0, 4778 / 2540.0) << 300.0;
        QTest::newRow("hand-made metafile")
            << QStringLiteral("handmade.wmf") << QPointF(0.1, 0.1) << QPointF(0.27, 0.5) << QSizeF(3, 3) << 300.0;
        QTest::newRow("SVG") << QStringLiteral("shapes.svg") << QPointF(0.2, 0.2) << QPointF(0.5, 0.47)
                             << QSizeF(400 / 96.0, 300 / 96.0) << 300.0;
        QTest::newRow("PNG") << QStringLiteral("block.png") << QPointF(0.5, 0.5) << QPointF(0.05, 0.05)
                             << QSizeF(120 / 96.0, 90 / 96.0) << 96.0;
    }

    void everyKindOfClipArtIsPreviewedAndAdded()
    {
        QFETCH(QString, name);
        QFETCH(QPointF, inkAt);
        QFETCH(QPointF, blankAt);
        QFETCH(QSizeF, inches);
        QFETCH(double, dpi);
        // Ink: neither white nor see-through, at a fraction of the picture.
        const auto inkIn = [](const QImage& image, QPointF at) {
            const QColor c = image.pixelColor(std::min(int(at.x() * image.width()), image.width() - 1),
                                              std::min(int(at.y() * image.height()), image.height() - 1));
            return c.alpha() > 128 && (c.red() < 200 || c.green() < 200 || c.blue() < 200);
        };
        QVERIFY(QFile::copy(QStringLiteral(QUILLORA_TEST_DATA "/pictures/") + name,
                            fixture->folder.path(QStringLiteral("images/") + name)));
        RichTextBox worksheet;
        worksheet.setPlainText(QStringLiteral("Owls"));
        worksheet.setCaret(4);
        QPointer<AddPic> picker = new AddPic;
        connect(picker, &AddPic::pictureChosen, &worksheet, [&worksheet](const picturefile::Picture& picture) {
            clipart::insertChosenPicture(worksheet, picture);
        });
        picker->show();
        clickFile(*picker, name);
        QVERIFY(preview(*picker)->isVisible());
        QVERIFY(preview(*picker)->text().isEmpty());
        QVERIFY(addButton(*picker)->isEnabled());
        // The preview stretches the picture over its box, inside the box's border.
        const QImage shown = preview(*picker)->grab().toImage();
        const QImage inside = shown.copy(shown.rect().adjusted(1, 1, -1, -1));
        QVERIFY(inkIn(inside, inkAt));
        QVERIFY(!inkIn(inside, blankAt));

        QTest::mouseClick(addButton(*picker), Qt::LeftButton);
        QTRY_VERIFY(picker.isNull());
        QTextCursor cursor(worksheet.document());
        cursor.setPosition(5);
        const QTextImageFormat format = cursor.charFormat().toImageFormat();
        QVERIFY(format.isValid());
        QVERIFY(qAbs(format.width() - inches.width() * 96) < 0.5);
        QVERIFY(qAbs(format.height() - inches.height() * 96) < 0.5);
        const QImage added =
            worksheet.document()->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
        QCOMPARE(added.width(), qRound(inches.width() * dpi));
        QCOMPARE(added.height(), qRound(inches.height() * dpi));
        QVERIFY(inkIn(added, inkAt));
        QVERIFY(!inkIn(added, blankAt));
    }

    void aFileThatCannotBeLoadedSaysSoAndCannotBeAdded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a picture") << QStringLiteral("broken.jpg") << QByteArray("this is no JPEG");
        QTest::newRow("empty") << QStringLiteral("empty.bmp") << QByteArray();
        QTest::newRow("metafile cut after its key")
            << QStringLiteral("drawing.wmf") << QByteArray("\xd7\xcd\xc6\x9a", 4);
        QTest::newRow("broken SVG") << QStringLiteral("drawing.svg")
                                    << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=");
    }

    void aFileThatCannotBeLoadedSaysSoAndCannotBeAdded()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFile file(fixture->folder.path(QStringLiteral("images/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        AddPic picker;
        picker.show();
        clickFile(picker, QStringLiteral("pic1.jpg"));
        QVERIFY(addButton(picker)->isEnabled());
        clickFile(picker, name);
        QVERIFY(preview(picker)->isVisible());
        QCOMPARE(preview(picker)->text(), clipart::kPictureNotLoaded);
        QVERIFY(preview(picker)->pixmap().isNull());
        QVERIFY(!addButton(picker)->isEnabled());
    }

    void aFolderOrDriveChangeHidesThePreviewAndDisablesTheButton_data()
    {
        QTest::addColumn<bool>("byDrive");
        QTest::newRow("folder") << false;
        QTest::newRow("drive") << true;
    }

    void aFolderOrDriveChangeHidesThePreviewAndDisablesTheButton()
    {
        QFETCH(bool, byDrive);
        QVERIFY(QDir(fixture->folder.root()).mkpath(QStringLiteral("more")));
        QVERIFY(QFile::copy(fixture->folder.path(QStringLiteral("images/pic2.jpg")),
                            fixture->folder.path(QStringLiteral("more/x.jpg"))));

        AddPic picker;
        picker.show();
        clickFile(picker, QStringLiteral("pic1.jpg"));
        QVERIFY(addButton(picker)->isEnabled());

        QString expectedFolder;
        if (byDrive) {
            auto* drives = picker.findChild<QComboBox*>(QStringLiteral("DriveList"));
            QVERIFY(drives->count() > 0);
            drives->setCurrentIndex(0);
            Q_EMIT drives->activated(0);
            expectedFolder = drives->itemData(0).toString();
        } else {
            auto* folders = picker.findChild<QTreeView*>(QStringLiteral("FolderList"));
            auto* model = qobject_cast<QFileSystemModel*>(folders->model());
            expectedFolder = fixture->folder.path(QStringLiteral("more"));
            folders->setCurrentIndex(model->index(expectedFolder));
            QCOMPARE(fileList(picker)->count(), 1);
        }
        QCOMPARE(picker.fileListFolder(), expectedFolder);
        QVERIFY(!preview(picker)->isVisible());
        QVERIFY(!addButton(picker)->isEnabled());
        QSignalSpy chosen(&picker, &AddPic::pictureChosen);
        QTest::mouseClick(addButton(picker), Qt::LeftButton);
        QCOMPARE(chosen.count(), 0);
    }

    // The picker stays open while the teacher goes on working in the worksheet: the picture lands
    // where the caret is when the button is pressed, over the selection, and the clipboard keeps
    // what the teacher had copied.
    void addThisPictureGoesToTheCaretAtThatMoment_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("after");
        const QString object(QChar::ObjectReplacementCharacter);
        QTest::newRow("caret") << 4 << 0 << QStringLiteral("Owls") + object + QStringLiteral(" hoot");
        QTest::newRow("selection") << 5 << 4 << QStringLiteral("Owls ") + object;
    }

    void addThisPictureGoesToTheCaretAtThatMoment()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, after);
        RichTextBox worksheet;
        worksheet.setPlainText(QStringLiteral("Owls hoot"));
        worksheet.setCaret(0);

        QPointer<AddPic> picker = new AddPic;
        connect(picker, &AddPic::pictureChosen, &worksheet, [&worksheet](const picturefile::Picture& picture) {
            clipart::insertChosenPicture(worksheet, picture);
        });
        picker->show();
        clickFile(*picker, QStringLiteral("pic4.jpg"));
        worksheet.select(start, length); // the teacher moved on in the editor
        QTest::mouseClick(addButton(*picker), Qt::LeftButton);

        // The document's own text, where the picture stands as its placeholder character.
        QCOMPARE(worksheet.document()->toPlainText(), after);
        QTRY_VERIFY(picker.isNull());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("what the teacher copied"));
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
    }

    void cancelClosesWithoutAPicture()
    {
        QPointer<AddPic> picker = new AddPic;
        QSignalSpy chosen(picker.data(), &AddPic::pictureChosen);
        picker->show();
        clickFile(*picker, QStringLiteral("pic1.jpg"));
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        QTRY_VERIFY(picker.isNull());
        QCOMPARE(chosen.count(), 0);
    }

    void aMissingBackgroundLeavesTheLightGreen()
    {
        QVERIFY(QFile::remove(fixture->folder.path(QStringLiteral("images/quilloraback1.jpg"))));
        AddPic picker;
        picker.show();
        const QImage shot = picker.grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() - 3, 3), QColor(128, 255, 128));
    }
};

QTEST_MAIN(AddPicTest)
#include "add_pic_test.moc"
