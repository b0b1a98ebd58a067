#include "app/Settings.h"

#include "app/AppState.h"
#include "platform/AppFolder.h"
#include "platform/AtomicFile.h"
#include "platform/Services.h"

#include <QFile>
#include <QStringDecoder>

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

QString SettingsLines::line(int number) const
{
    const QByteArray raw = rawLine(number);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252", QStringDecoder::Flag::Stateless);
    if (cp1252.isValid())
        return cp1252.decode(raw);
    return QString::fromLatin1(raw);
}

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
            const QByteArray contents = installed.readAll();
            if (installed.error() == QFileDevice::NoError && !contents.isEmpty())
                return contents;
        }
    }
    return defaultContents();
}

std::optional<SettingsLines> read(const QString& path, QString* error)
{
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

bool write(const QString& path, const SettingsLines& lines, QString* error)
{
    return writeFileAtomically(path, lines.toBytes(), error);
}

namespace {
bool& saveFailureReported()
{
    static bool reported = false;
    return reported;
}
} // namespace

void reportSaveFailure(const QString& reason)
{
    if (saveFailureReported())
        return;
    saveFailureReported() = true;
    services().message(QStringLiteral("Quillora could not save its settings: ") + reason);
}

void resetReportedFailures() { saveFailureReported() = false; }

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
    std::optional<SettingsLines> read = settingsfile::read(path);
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
