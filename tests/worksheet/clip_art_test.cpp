#include "app/AppState.h"
#include "app/Settings.h"
#include "platform/RichTextBox.h"
#include "support/TestAppFolder.h"
#include "worksheet/ClipArt.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// An application folder of its own and a fresh AppState per test.
class ClipArtChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.ready());
        appState() = AppState{};
    }

    QString settingsPath() const { return dir.path(QStringLiteral("qldata.dat")); }

    TestAppFolder dir{TestAppFolder::kNothing};
};

TEST(ClipArtEntries, ListEntriesKeysAndPicturesInListOrder)
{
    TestAppFolder dir(TestAppFolder::kNothing);
    struct Row {
        const char* entry;
        const char* key;
        const char* picture; // relative to the application folder, or nullptr
    };
    const Row rows[] = {
        {"<No Picture>", "nopic", nullptr},
        {"Pic 1", "pic1", "images/pic1.jpg"},
        {"Pic 2", "pic2", "images/pic2.jpg"},
        {"Pic 3", "pic3", "images/pic3s.jpg"}, // the file has an s the key has not
        {"Pic 4", "pic4", "images/pic4.jpg"},
    };
    const QList<clipart::ClipArtEntry>& entries = clipart::clipArtEntries();
    ASSERT_EQ(entries.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].listEntry, QLatin1String(rows[i].entry));
        EXPECT_EQ(entries[i].key, QLatin1String(rows[i].key));
        EXPECT_EQ(clipart::indexOfKey(QLatin1String(rows[i].key)), i);
        const std::optional<QString> path = clipart::picturePathOf(i);
        if (rows[i].picture)
            EXPECT_EQ(path, dir.path(QLatin1String(rows[i].picture)));
        else
            EXPECT_FALSE(path.has_value());
    }
    EXPECT_FALSE(clipart::picturePathOf(-1).has_value());
    EXPECT_FALSE(clipart::picturePathOf(5).has_value());
}

TEST(ClipArtEntries, OnlyExactKeysNameAnEntry)
{
    for (const char* notKey : {"", "Pic1", "PIC1", "pic1 ", " pic1", "pic3s", "pic5", "none", "Nopic", "Pic 1"}) {
        SCOPED_TRACE(notKey);
        EXPECT_EQ(clipart::indexOfKey(QLatin1String(notKey)), -1);
    }
}

TEST_F(ClipArtChoice, LoadSelectsTheEntryThatLineFourNames)
{
    struct Row {
        QByteArray file;
        int selected;
    };
    const Row rows[] = {
        {"a\r\nb\r\n*****\r\npic3\r\n", 3},
        {"a\r\nb\r\n*****\r\nnopic\r\n", 0},
        {"a\nb\n*****\npic4", 4},            // LF ends and no end on the last line
        {"a\r\nb\r\n*****\r\nPic2\r\n", -1}, // not a key: nothing selected
        {"a\r\nb\r\n*****\r\n", -1},         // short file
        {"", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file.toStdString());
        ASSERT_TRUE(writeAll(settingsPath(), row.file));
        EXPECT_EQ(clipart::ClipArtOptions::load().selected(), row.selected);
    }
}

TEST_F(ClipArtChoice, SaveWritesTheKeyOnLineFourAndSetsTheAppState)
{
    const QString earlierPath = QStringLiteral("/elsewhere/earlier.jpg");
    struct Row {
        const char* name;
        QByteArray before;
        int choice; // -1: nothing selected
        QByteArray after;
        bool enabled;
        QString path;
    };
    const Row rows[] = {
        {"Pic 3", "Quillora\r\n1.01\r\n*****\r\nnopic\r\n", 3, "Quillora\r\n1.01\r\n*****\r\npic3\r\n", true,
         dir.path(QStringLiteral("images/pic3s.jpg"))},
        {"<No Picture> keeps the old path", "x\r\ny\r\n*****\r\npic2\r\n", 0, "x\r\ny\r\n*****\r\nnopic\r\n", false,
         earlierPath},
        {"nothing selected rewrites the file, CR LF ends only", "one\ntwo\r+++++\nPic1\n\nlast", -1,
         "one\r\ntwo\r\n+++++\r\nPic1\r\n\r\nlast\r\n", true, earlierPath},
        {"a short file gets empty lines up to the fourth", "one\r\ntwo\r\n", 1, "one\r\ntwo\r\n\r\npic1\r\n", true,
         dir.path(QStringLiteral("images/pic1.jpg"))},
        {"carried lines and their bytes stay", "caf\xe9\r\n\r\n*****\r\npic1\r\nfive\r\n\r\n", 4,
         "caf\xe9\r\n\r\n*****\r\npic4\r\nfive\r\n\r\n", true, dir.path(QStringLiteral("images/pic4.jpg"))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(writeAll(settingsPath(), row.before));
        appState().AutoClipArtEnabled = true;
        appState().AutoClipArtPath = earlierPath;

        clipart::ClipArtOptions options = clipart::ClipArtOptions::load();
        options.select(row.choice);
        QString error;
        ASSERT_TRUE(options.save(appState(), &error)) << error.toStdString();

        EXPECT_EQ(readAll(settingsPath()), row.after);
        EXPECT_EQ(appState().AutoClipArtEnabled, row.enabled);
        EXPECT_EQ(appState().AutoClipArtPath, row.path);
        // What the main menu reads back at its next load agrees with the window's choice.
        AppState reread;
        reread.AutoClipArtPath = earlierPath;
        SettingsLines lines;
        readSettings(lines, reread);
        EXPECT_EQ(reread.AutoClipArtEnabled, row.choice > 0);
        if (row.choice > 0) {
            EXPECT_EQ(reread.AutoClipArtPath, row.path);
        }
    }
}

TEST_F(ClipArtChoice, AMissingSettingsFileIsWrittenWithTheDeliveredLines)
{
    clipart::ClipArtOptions options = clipart::ClipArtOptions::load();
    EXPECT_EQ(options.selected(), 0); // the delivered file says "nopic"
    options.select(2);
    ASSERT_TRUE(options.save(appState()));
    QByteArray expected = settingsfile::defaultContents();
    expected.replace("nopic", "pic2");
    EXPECT_EQ(readAll(settingsPath()), expected);
}

TEST_F(ClipArtChoice, AFailedWriteLeavesTheAppStateAsItWas)
{
    ASSERT_TRUE(writeAll(settingsPath(), "a\r\nb\r\n*****\r\nnopic\r\n"));
    clipart::ClipArtOptions options = clipart::ClipArtOptions::load();
    // A folder where the settings file should be: nothing can be written there.
    ASSERT_TRUE(QFile::remove(settingsPath()));
    ASSERT_TRUE(QDir(dir.root()).mkdir(QStringLiteral("qldata.dat")));
    options.select(1);
    QString error;
    EXPECT_FALSE(options.save(appState(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(appState().AutoClipArtEnabled);
    EXPECT_TRUE(appState().AutoClipArtPath.isEmpty());
}

TEST(PictureFiles, TheFileListShowsPicturesOfTheSixKindsInAnyLetterCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"b.JPG", "a.jpg", "c.Gif", "d.bmp", "e.wmf", "f.png", "g.jpeg", "h.jpg.txt", ".jpg",
                             "ijpg", "k.WMF", "l.SVG", "m.svgz", ".png", "n.Png"})
        ASSERT_TRUE(writeAll(dir.filePath(QLatin1String(name)), "x"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));
    EXPECT_EQ(clipart::pictureFilesIn(dir.path()),
              (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.JPG"), QStringLiteral("c.Gif"),
                           QStringLiteral("d.bmp"), QStringLiteral("e.wmf"), QStringLiteral("f.png"),
                           QStringLiteral("k.WMF"), QStringLiteral("l.SVG"), QStringLiteral("n.Png")}));
    EXPECT_TRUE(clipart::pictureFilesIn(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(PictureFiles, TheDeliveredPicturesAndEveryKindOfClipArtLoad)
{
    const QDir images(QStringLiteral(QUILLORA_SOURCE_DIR "/data/images"));
    // The clip art is drawn at three times a screen's resolution and printed 1.67 inches wide.
    for (const char* name : {"pic1.jpg", "pic2.jpg", "pic3s.jpg", "pic4.jpg"}) {
        SCOPED_TRACE(name);
        const picturefile::Picture picture = clipart::loadPictureFile(images.filePath(QLatin1String(name)));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.image.size(), QSize(480, 480));
        EXPECT_NEAR(picture.sizeTwips.width(), 160 * 15, 1);
        EXPECT_NEAR(picture.sizeTwips.height(), 160 * 15, 1);
    }
    const QDir fixtures(QStringLiteral(QUILLORA_TEST_DATA "/pictures"));
    for (const char* name :
         {"lo-shapes.wmf", "lo-bitmap.wmf", "lo-lines.wmf", "handmade.wmf", "shapes.svg", "block.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(clipart::loadPictureFile(fixtures.filePath(QLatin1String(name))).isNull());
    }
    EXPECT_TRUE(clipart::loadPictureFile(images.filePath(QStringLiteral("missing.jpg"))).isNull());
}

TEST(PictureDrives, AFolderBelongsToTheVolumeWithTheLongestRootHoldingIt)
{
    const QList<clipart::PictureDrive> drives{
        {QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("/home"), QStringLiteral("/home")},
        {QStringLiteral("/home/teacher/usb"), QStringLiteral("/home/teacher/usb")},
    };
    struct Row {
        const char* folder;
        int index;
    };
    const Row rows[] = {
        {"/", 0}, {"/etc", 0}, {"/home", 1}, {"/home/teacher", 1}, {"/homework", 0}, {"/home/teacher/usb/pictures", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        EXPECT_EQ(clipart::driveIndexFor(drives, QLatin1String(row.folder)), row.index);
    }
}

TEST(PictureDrives, EveryVolumeOfferedIsAFolder)
{
    const QList<clipart::PictureDrive> drives = clipart::pictureDrives();
    ASSERT_FALSE(drives.isEmpty());
    for (const clipart::PictureDrive& drive : drives) {
        SCOPED_TRACE(drive.rootPath.toStdString());
        EXPECT_TRUE(QFileInfo(drive.rootPath).isDir());
        EXPECT_FALSE(drive.label.isEmpty());
    }
}

// A drawing goes in as its bitmap at print resolution, shown at its printed size.
TEST(InsertChosenPicture, ADrawingShowsAtItsPrintedSize)
{
    const picturefile::Picture picture =
        clipart::loadPictureFile(QStringLiteral(QUILLORA_TEST_DATA "/pictures/handmade.wmf"));
    ASSERT_FALSE(picture.isNull());
    RichTextBox box;
    box.setPlainText(QStringLiteral("Owls"));
    box.setCaret(4);
    clipart::insertChosenPicture(box, picture);
    QTextCursor cursor(box.document());
    cursor.setPosition(5);
    const QTextImageFormat format = cursor.charFormat().toImageFormat();
    ASSERT_TRUE(format.isValid());
    // 3 inches at 96 pixels an inch on the page; 900 pixels in the bitmap.
    EXPECT_NEAR(format.width(), 288, 0.01);
    EXPECT_NEAR(format.height(), 288, 0.01);
    const QImage stored = box.document()->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    EXPECT_EQ(stored.size(), QSize(900, 900));
}

int pictureCount(const QTextDocument& doc)
{
    int count = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                count += static_cast<int>(it.fragment().length());
        }
    }
    return count;
}

TEST(InsertChosenPicture, GoesAtTheCaretOrOverTheSelectionAndLeavesTheClipboard)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const picturefile::Picture picture{image, QSizeF(600, 450), {}};
    const QString object(QChar::ObjectReplacementCharacter);
    struct Row {
        const char* name;
        int start, length;
        QString after;
    };
    const Row rows[] = {
        {"at the caret", 6, 0, QStringLiteral("Tiny ") + QStringLiteral("c") + object + QStringLiteral("ats\nnap")},
        {"over a selection", 5, 4, QStringLiteral("Tiny ") + object + QStringLiteral("\nnap")},
        {"over a selection across paragraphs", 8, 3, QStringLiteral("Tiny cat") + object + QStringLiteral("ap")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QGuiApplication::clipboard()->setText(QStringLiteral("what the teacher copied"));
        RichTextBox box;
        box.setPlainText(QStringLiteral("Tiny cats\nnap"));
        box.select(row.start, row.length);
        clipart::insertChosenPicture(box, picture);
        // The document's own text, where the picture stands as its placeholder character.
        EXPECT_EQ(box.document()->toPlainText(), row.after);
        EXPECT_EQ(pictureCount(*box.document()), 1);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("what the teacher copied"));
        EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());
    }
}

} // namespace
