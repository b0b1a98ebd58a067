/*
 * Keeps the automatic clip-art choice and supplies the picture picker with files and drives. An
 * entry's index in clipArtEntries() is the common currency: a settings key is turned into an index
 * for the list, and the index back into a key for saving or into a picture path for the preview.
 * ClipArtOptions carries the settings lines from load() through select() to save(). The picker's
 * functions keep no choice of their own and look at the disk on each call, except driveIndexFor(),
 * which works on the list it is given.
 */
#include "worksheet/ClipArt.h"

#include "app/AppState.h"
#include "platform/AppFolder.h"
#include "platform/RichTextBox.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace clipart {

const QList<ClipArtEntry>& clipArtEntries()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order is the order of the indexes: 0 is "nopic", 3 is "pic3".
    static const QList<ClipArtEntry> entries{
        {QStringLiteral("<No Picture>"), QStringLiteral("nopic")}, {QStringLiteral("Pic 1"), QStringLiteral("pic1")},
        {QStringLiteral("Pic 2"), QStringLiteral("pic2")},         {QStringLiteral("Pic 3"), QStringLiteral("pic3")},
        {QStringLiteral("Pic 4"), QStringLiteral("pic4")},
    };
    return entries;
}

int indexOfKey(const QString& key)
{
    const QList<ClipArtEntry>& entries = clipArtEntries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].key == key)
            return i;
    }
    return -1;
}

std::optional<QString> picturePathOf(int index)
{
    if (index < 0 || index >= clipArtEntries().size())
        return std::nullopt;
    // The key table of the settings file is the one place that knows which file a key means.
    if (const auto relative = pictureFor(clipArtEntries()[index].key))
        return appfolder::path(*relative);
    return std::nullopt;
}

picturefile::Picture loadPictureFile(const QString& path) { return picturefile::load(path); }

ClipArtOptions ClipArtOptions::load()
{
    ClipArtOptions options;
    // Without a readable file the lines come from the default contents. The selection is then
    // looked up in the same way for both, and a fourth line that is no key gives -1.
    const std::optional<SettingsLines> read = settingsfile::read(settingsfile::path());
    options.lines_ = read ? *read : SettingsLines::fromBytes(settingsfile::defaultContents());
    options.selected_ = indexOfKey(options.lines_.line(settingsfile::kClipArtLine));
    return options;
}

// An index outside the list, such as the -1 of a list view without a current row, clears the
// selection instead of being kept, so save() can use selected_ as an index after testing only for
// a negative value.
void ClipArtOptions::select(int index) { selected_ = (index >= 0 && index < clipArtEntries().size()) ? index : -1; }

bool ClipArtOptions::save(AppState& state, QString* error)
{
    // The change is made on a copy. If writing fails, lines_ still holds what was last read or
    // written, and a second save() starts from there.
    SettingsLines updated = lines_;
    if (selected_ >= 0)
        updated.setLine(settingsfile::kClipArtLine, clipArtEntries()[selected_].key);
    if (!settingsfile::write(settingsfile::path(), updated, error))
        return false;
    lines_ = updated;
    if (selected_ >= 0)
        applyKey(clipArtEntries()[selected_].key, state);
    return true;
}

bool isPictureFileName(const QString& name)
{
    static const QStringList extensions = picturefile::fileExtensions();
    return std::any_of(extensions.begin(), extensions.end(), [&name](const QString& extension) {
        // The name must be longer than the extension, so a file called nothing but the extension
        // isn't a picture.
        return name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive);
    });
}

QStringList pictureFilesIn(const QString& folder)
{
    QStringList pictures;
    // Hidden files are listed too. The names come without their folder, and a folder that doesn't
    // exist gives an empty list.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        if (isPictureFileName(name))
            pictures.append(name);
    }
    return pictures;
}

QList<PictureDrive> pictureDrives()
{
    QList<PictureDrive> drives;
#ifdef Q_OS_WIN
    for (const QFileInfo& drive : QDir::drives()) {
        const QString root = drive.absoluteFilePath();
        // displayName() falls back to the root path for a volume without a name; the test below
        // keeps that out of the label. "C:/" named Data becomes "c: [Data]", and without a name
        // just "c:".
        const QString name = QStorageInfo(root).displayName();
        QString label = root.left(2).toLower();
        if (!name.isEmpty() && name != root)
            label += QStringLiteral(" [%1]").arg(name);
        drives.append({label, root});
    }
#else
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Bind mounts of single files are volumes too, but there is no folder to show.
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(root).isDir())
            continue;
        drives.append({root, root});
    }
    // Sorting by root path puts "/" first, which makes it the entry driveIndexFor() falls back on.
    std::sort(drives.begin(), drives.end(),
              [](const PictureDrive& a, const PictureDrive& b) { return a.rootPath < b.rootPath; });
#endif
    return drives;
}

int driveIndexFor(const QList<PictureDrive>& drives, const QString& folder)
{
    // The volume with the longest root that the folder lies in: "/home/x" is on "/home" rather
    // than on "/".
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    int best = 0;
    // Starting below any real length lets the first matching root win. Of two roots of equal
    // length the earlier one stays.
    qsizetype bestLength = -1;
    for (int i = 0; i < drives.size(); ++i) {
        const QString root = QDir::cleanPath(drives[i].rootPath);
        // The closing slash makes the comparison stop at a folder boundary: "/homework" doesn't
        // begin with "/home/", so it isn't taken to lie on "/home". A root such as "/" already has
        // its slash.
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        const bool inside = path.compare(root, cs) == 0 || path.startsWith(prefix, cs);
        if (inside && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    // An empty list gives 0 as well, so the caller must check that there is a drive before using
    // the index.
    return best;
}

void insertChosenPicture(RichTextBox& box, const picturefile::Picture& picture)
{
    // The document keeps sizes in twips; the box takes points.
    box.insertPicture(picture.image, picture.sizeTwips / 20.0);
}

} // namespace clipart
