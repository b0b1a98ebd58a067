#include "app/ScreenSize.h"
#include "platform/AppFolder.h"
#include "worksheet/windows/AddPic.h"
#include "worksheet/windows/AutoClipWin.h"

#include "ScreenshotFolder.h"

#include <QDir>
#include <QFileSystemModel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTreeView>

// Pictures of the clip-art windows for looking at, written to the folder QUILLORA_SHOTS names (run
// under xvfb-run at the screen size wanted, with the real application folder). Each
// window is drawn where it stands on a grey screen of the real size.
class ClipArtScreenshots : public QObject {
    Q_OBJECT

    void save(QWidget* window, const QString& name)
    {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::qWait(300);
        const QSize screen = screensize::pixels();
        QImage whole(screen, QImage::Format_RGB32);
        whole.fill(Qt::darkGray);
        QPainter painter(&whole);
        painter.drawPixmap(window->pos(), window->grab());
        painter.end();
        const QString suffix = QStringLiteral("-%1x%2.png").arg(screen.width()).arg(screen.height());
        window->grab().save(folder_ + QLatin1Char('/') + name + QStringLiteral(".png"));
        whole.save(folder_ + QLatin1Char('/') + name + suffix);
    }

private Q_SLOTS:
    void initTestCase()
    {
        folder_ = screenshotFolder();
        QVERIFY2(!folder_.isEmpty(), "QUILLORA_SHOTS must name the folder for the pictures");
    }

    void picker()
    {
        auto* window = new AddPic;
        window->show();
        auto* files = window->findChild<QListWidget*>(QStringLiteral("FileList"));
        const QList<QListWidgetItem*> found = files->findItems(QStringLiteral("pic3s.jpg"), Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        files->scrollToItem(found.first());
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.first()).center());
        save(window, QStringLiteral("addpic"));
        delete window;
    }

    // The picker on a folder of clip art of every kind, previewing a metafile LibreOffice made.
    void pickerPreviewingAMetafile()
    {
        auto* window = new AddPic;
        window->show();
        auto* folders = window->findChild<QTreeView*>(QStringLiteral("FolderList"));
        auto* model = qobject_cast<QFileSystemModel*>(folders->model());
        QVERIFY(model);
        // The teacher went down to the folder: the way there open, the folder in view.
        const QModelIndex pictures = model->index(QStringLiteral(QUILLORA_TEST_DATA "/pictures"));
        folders->setCurrentIndex(pictures);
        for (QModelIndex up = pictures.parent(); up.isValid(); up = up.parent())
            folders->expand(up);
        QTest::qWait(300); // the folders load in the background
        folders->scrollTo(pictures, QAbstractItemView::PositionAtCenter);
        auto* files = window->findChild<QListWidget*>(QStringLiteral("FileList"));
        const QList<QListWidgetItem*> found = files->findItems(QStringLiteral("lo-shapes.wmf"), Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        files->scrollToItem(found.first());
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.first()).center());
        save(window, QStringLiteral("addpic-wmf"));
        delete window;
    }

    void options()
    {
        auto* window = new AutoClipWin;
        window->show();
        auto* entries = window->findChild<QListWidget*>(QStringLiteral("ClipArtList"));
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(entries->item(3)).center());
        save(window, QStringLiteral("autoclipwin"));
        delete window;
    }

private:
    QString folder_;
};

QTEST_MAIN(ClipArtScreenshots)
#include "clip_art_screenshots.moc"
