#include "platform/TextDecoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace textdecoding {
namespace {

const QByteArrayView kUtf8Bom("\xEF\xBB\xBF");
const QByteArrayView kUtf16LeBom("\xFF\xFE");
const QByteArrayView kUtf16BeBom("\xFE\xFF");

// Windows-1252 bytes 0x80 to 0x9F; the five bytes the code page leaves unassigned keep their
// C1 control values, as Windows itself maps them.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QString decode(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

QString lineFeedsOnly(QString text)
{
    if (!text.contains(u'\r'))
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

QString fromEightBit(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

QString fromPlainText(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return lineFeedsOnly(decode(QStringDecoder::Utf8, bytes.sliced(kUtf8Bom.size())));
    if (bytes.startsWith(kUtf16LeBom))
        return lineFeedsOnly(decode(QStringDecoder::Utf16LE, bytes.sliced(kUtf16LeBom.size())));
    if (bytes.startsWith(kUtf16BeBom))
        return lineFeedsOnly(decode(QStringDecoder::Utf16BE, bytes.sliced(kUtf16BeBom.size())));
    return lineFeedsOnly(fromEightBit(bytes));
}

bool isRtf(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        bytes = bytes.sliced(kUtf8Bom.size());
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf");
}

ReadResult readAtMost(QFile& file, qint64 limit, QByteArray* bytes)
{
    bytes->clear();
    constexpr qint64 kChunk = qint64(1) << 16;
    for (;;) {
        const QByteArray chunk = file.read(std::min(kChunk, limit + 1 - bytes->size()));
        if (file.error() != QFileDevice::NoError)
            return ReadResult::Failed;
        if (chunk.isEmpty())
            return ReadResult::Read;
        bytes->append(chunk);
        if (bytes->size() > limit)
            return ReadResult::TooLarge;
    }
}

} // namespace textdecoding
