#include "app/Settings.h"

#include "app/AppState.h"
#include "platform/AppFolder.h"
#include "platform/AtomicFile.h"
#include "platform/Services.h"
#include "platform/TextDecoding.h"

#include <QFile>
#include <QFileInfo>

SettingsLines SettingsLines::fromBytes(const QByteArray& contents)
{
    SettingsLines result;
    qsizetype pos = 0;
    while (pos < contents.size()) {
        qsizetype end = pos;
        while (end < contents.size() && contents[end] != '\r' && contents[end] != '\n')
            ++end;
        result.lines_.append(contents.mid(pos, end - pos));
        pos = end;
        if (pos < contents.size() && contents[pos] == '\r') {
            ++pos;
            if (pos < contents.size() && contents[pos] == '\n')
                ++pos;
        } else if (pos < contents.size()) {
            ++pos; // a lone LF
        }
    }
    return result;
}

QByteArray SettingsLines::toBytes() const
{
    QByteArray bytes;
    for (const QByteArray& line : lines_)
        bytes += line + "\r\n";
    return bytes;
}

QByteArray SettingsLines::rawLine(int number) const
{
    if (number < 1 || number > count())
        return {};
    return lines_[number - 1];
}

QString SettingsLines::line(int number) const { return textdecoding::fromEightBit(rawLine(number)); }

void SettingsLines::setLine(int number, const QString& text)
{
    if (number < 1)
        return;
    while (count() < number)
        lines_.append(QByteArray());
    lines_[number - 1] = text.toUtf8();
}

namespace settingsfile {

QString path() { return appfolder::writablePath(kRelativeName); }

QByteArray defaultContents() { return QByteArrayLiteral("Quillora\r\n1.01\r\n+++++\r\nnopic\r\n"); }

QByteArray deliveredContents()
{
    if (appfolder::usesUserDataFolder()) {
        QFile installed(appfolder::path(kRelativeName));
        if (installed.open(QIODevice::ReadOnly)) {
            QByteArray contents = installed.readAll();
            if (installed.error() == QFileDevice::NoError && !contents.isEmpty())
                return contents;
        }
    }
    return defaultContents();
}

std::optional<SettingsLines> read(const QString& path, QString* error)
{
    // A folder, a pipe or a device in the file's place: opening a pipe would wait forever.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        if (error)
            *error = QStringLiteral("it is not a file");
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return SettingsLines::fromBytes(contents);
}

bool isMissing(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}

bool write(const QString& path, const SettingsLines& lines, QString* error)
{
    // A file that is there but cannot be read may hold the teacher's choices: never replace it.
    if (!isMissing(path) && !read(path)) {
        if (error)
            *error = QStringLiteral("the settings file cannot be read, so it is left as it is");
        return false;
    }
    // The file's place is the program's own: a link there is replaced, never written through.
    return writeFileAtomically(path, lines.toBytes(), error, FilePlace::Fixed);
}

namespace {
// One message a run about the settings file: after the first, the user knows.
bool& failureReported()
{
    static bool reported = false;
    return reported;
}

void reportOnce(const QString& text)
{
    if (failureReported())
        return;
    failureReported() = true;
    services().message(text);
}
} // namespace

void reportSaveFailure(const QString& reason)
{
    reportOnce(QStringLiteral("Quillora could not save its settings: ") + reason);
}

QString readFailureText(const QString& reason)
{
    return QStringLiteral("Quillora could not read its settings file: %1. It runs on its standard "
                          "settings for now and leaves the file as it is.")
        .arg(reason);
}

void reportReadFailure(const QString& reason) { reportOnce(readFailureText(reason)); }

void resetReportedFailures() { failureReported() = false; }

} // namespace settingsfile

namespace clipart {

std::optional<QString> pictureFor(const QString& key)
{
    if (key == QLatin1String("pic1"))
        return QStringLiteral("\\images\\pic1.jpg");
    if (key == QLatin1String("pic2"))
        return QStringLiteral("\\images\\pic2.jpg");
    if (key == QLatin1String("pic3"))
        return QStringLiteral("\\images\\pic3s.jpg");
    if (key == QLatin1String("pic4"))
        return QStringLiteral("\\images\\pic4.jpg");
    return std::nullopt;
}

void applyKey(const QString& key, AppState& state)
{
    state.AutoClipArtEnabled = false;
    if (const auto picture = pictureFor(key)) {
        state.AutoClipArtEnabled = true;
        state.AutoClipArtPath = appfolder::path(*picture);
    }
}

} // namespace clipart

void readSettings(SettingsLines& lines, AppState& state)
{
    const QString path = settingsfile::path();
    QString readError;
    std::optional<SettingsLines> read = settingsfile::read(path, &readError);
    if (!read && !settingsfile::isMissing(path)) {
        // There but unreadable: run on the defaults and write nothing over it.
        settingsfile::reportReadFailure(readError);
        read = SettingsLines::fromBytes(settingsfile::defaultContents());
    }
    if (!read) {
        const SettingsLines delivered = SettingsLines::fromBytes(settingsfile::deliveredContents());
        QString reason;
        if (settingsfile::write(path, delivered, &reason))
            read = settingsfile::read(path, &reason);
        if (!read) {
            settingsfile::reportSaveFailure(reason);
            read = delivered;
        }
    }
    lines = *read;
    clipart::applyKey(lines.line(settingsfile::kClipArtLine), state);
}

bool firstRunCheck(SettingsLines& lines)
{
    if (lines.line(settingsfile::kFirstRunLine) != settingsfile::kFirstRunMarker)
        return false;
    lines.setLine(settingsfile::kFirstRunLine, settingsfile::kWelcomeShownMarker);
    services().message(kWelcomeText, kWelcomeTitle);
    QString reason;
    if (!settingsfile::write(settingsfile::path(), lines, &reason))
        settingsfile::reportSaveFailure(reason);
    return true;
}
