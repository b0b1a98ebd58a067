#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct AppState;

// The settings file "\qldata.dat": a few lines of text, addressed by 1-based number.
//   line 3  first-run marker: "+++++" until the welcome message has been shown, then "*****"
//   line 4  automatic clip-art key: "nopic", "pic1" ... "pic4"
// Every other line is carried along untouched: the lines are kept as the bytes read and
// written back byte for byte, each ended by CR LF.
class SettingsLines {
public:
    SettingsLines() = default;

    // Splits file contents into lines. A line ends at CR LF, at CR, or at a lone LF (files
    // edited on Linux); the end is not part of the value. Empty lines are kept; a final line
    // without an end counts, and nothing follows the last line end.
    static SettingsLines fromBytes(const QByteArray& contents);
    // Every line followed by CR LF.
    QByteArray toBytes() const;

    int count() const { return static_cast<int>(lines_.size()); }
    // Line `number` (from 1) as text: UTF-8 when valid, else Windows-1252. Empty beyond the end.
    QString line(int number) const;
    QByteArray rawLine(int number) const;
    // Replaces line `number`, adding empty lines first when the list is shorter.
    void setLine(int number, const QString& text);
    void append(const QByteArray& raw) { lines_.append(raw); }

    bool operator==(const SettingsLines&) const = default;

private:
    QList<QByteArray> lines_;
};

namespace settingsfile {

inline const QString kRelativeName = QStringLiteral("\\qldata.dat");
inline const QString kFirstRunMarker = QStringLiteral("+++++");
inline const QString kWelcomeShownMarker = QStringLiteral("*****");
inline constexpr int kFirstRunLine = 3;
inline constexpr int kClipArtLine = 4;

// The settings file of the writable folder (appfolder::writableRoot()).
QString path();
// The file as delivered: four lines, the first-run marker and no automatic clip art.
QByteArray defaultContents();
// What a missing settings file is made from: the installed copy's own file when the settings
// live in the user's data folder (the installed defaults), otherwise defaultContents().
QByteArray deliveredContents();

// The read procedure: the whole file. No value (and the system's reason in *error) when the
// file is missing or cannot be read; a folder, pipe or device in its place cannot be read.
std::optional<SettingsLines> read(const QString& path, QString* error = nullptr);
// True when nothing at all is at `path` (a dangling link is something).
bool isMissing(const QString& path);
// The write procedure: every line back, replacing the file atomically (a link in its place is
// replaced by the file, never written through; a missing folder is made). A file that exists but
// cannot be read is never replaced: false, with that reason.
bool write(const QString& path, const SettingsLines& lines, QString* error = nullptr);

// Tells the user that the settings could not be saved: "Quillora could not save its settings: "
// and the reason. Only the first settings failure of a run (read or save) is told; later ones
// stay silent.
void reportSaveFailure(const QString& reason);
// The message for a settings file that exists but cannot be read, with the system's reason.
QString readFailureText(const QString& reason);
void reportReadFailure(const QString& reason);
// Forgets that a failure has been reported (tests).
void resetReportedFailures();

} // namespace settingsfile

namespace clipart {

// The picture a clip-art key stands for, relative to the application folder ("pic3" gives
// "\images\pic3s.jpg"); no value for "nopic" and anything that is not exactly a key.
std::optional<QString> pictureFor(const QString& key);

// Sets AutoClipArtEnabled by the key, and AutoClipArtPath (full path) for a picture key;
// "nopic" and unknown keys leave the path as it was.
void applyKey(const QString& key, AppState& state);

} // namespace clipart

// The main menu's steps.
//
// Read settings: fills `lines` from the settings file and sets the automatic clip-art choice.
// A missing file is recreated with the delivered contents and read again; when even that fails,
// the delivered contents are used as they are. A file that exists but cannot be read is left
// as it is: the user is told (readFailureText) and the delivered contents are used in memory.
void readSettings(SettingsLines& lines, AppState& state);

// First-run check: when line 3 is the first-run marker, replaces it, shows the "Thank you!"
// welcome and writes the file back. Returns true when the welcome was shown.
bool firstRunCheck(SettingsLines& lines);

inline const QString kWelcomeTitle = QStringLiteral("Thank you!");
inline const QString kWelcomeText =
    QStringLiteral("Welcome to Quillora, and thank you for bringing it into your classroom! "
                   "We hope it saves you time and gives your students worksheets they enjoy.");
