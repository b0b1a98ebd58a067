#pragma once

#include "app/Settings.h"
#include "platform/PictureFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct AppState;
class RichTextBox;

// Clip art: the choice of the automatic picture that the composer puts on the title line of
// every new worksheet, and the rules of the picture picker.
namespace clipart {

// One entry of the automatic clip-art list, in list order.
struct ClipArtEntry {
    QString listEntry; // "<No Picture>", "Pic 1" ...
    QString key;       // the settings key: "nopic", "pic1" ...
};

// The five entries: "<No Picture>", then "Pic 1" to "Pic 4".
const QList<ClipArtEntry>& clipArtEntries();
// The list index of a settings key (exact, case-sensitive); -1 for anything that is not a key.
int indexOfKey(const QString& key);
// The full path of the picture the entry at `index` stands for; no value for "<No Picture>"
// and for an index outside the list.
std::optional<QString> picturePathOf(int index);

// The loaded picture file (picturefile::load: a drawing is made into a bitmap at print
// resolution), or a null picture when it is missing or cannot be read; a preview shows
// kPictureNotLoaded in its place.
picturefile::Picture loadPictureFile(const QString& path);
inline const QString kPictureNotLoaded = QStringLiteral("This picture could not be loaded.");

// The automatic clip-art choice while its options window is open: the window's own copy of the
// settings lines and the entry selected in the list.
class ClipArtOptions {
public:
    // Reads the settings file. A missing or unreadable file starts from the delivered lines, so
    // that "Save" can put it back.
    static ClipArtOptions load();

    // The entry that line 4 names, or -1 when line 4 is not a key.
    int selected() const { return selected_; }
    void select(int index);

    const SettingsLines& lines() const { return lines_; }

    // Sets line 4 to the selected entry's key (a file of fewer lines gets empty lines up to the
    // fourth) and writes the settings file back, each line ended by CR LF; with nothing
    // selected the lines are written back as read. Only once the file is written does the
    // choice go into `state`: AutoClipArtEnabled, and AutoClipArtPath for a picture (the path
    // stays as it was for "<No Picture>"). False, with the system's reason, when the file
    // could not be written; `state` is then untouched.
    bool save(AppState& state, QString* error = nullptr);

private:
    SettingsLines lines_;
    int selected_ = -1;
};

// The picture picker's file list: files matching picturefile::kFilePattern (in any letter
// case), in name order.
QStringList pictureFilesIn(const QString& folder);
bool isPictureFileName(const QString& name);

// A volume the picker offers in its drive list: a drive letter on Windows, a mounted volume
// elsewhere.
struct PictureDrive {
    QString label;    // what the list shows
    QString rootPath; // where the folder list goes when it is chosen
};
QList<PictureDrive> pictureDrives();
// The index in `drives` of the volume that holds `folder` (0 when none does).
int driveIndexFor(const QList<PictureDrive>& drives, const QString& folder);

// The editor's answer when "Clipart" is pressed while the answer key is on display.
inline const QString kNoClipArtOnAnswerKey = QStringLiteral("You cannot add clipart to the answer key!");

// Puts the picker's picture into the worksheet at the caret, replacing any selection, at the
// picture's printed size. The clipboard is not used.
void insertChosenPicture(RichTextBox& box, const picturefile::Picture& picture);

} // namespace clipart
