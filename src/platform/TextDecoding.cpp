#include "platform/TextDecoding.h"

#include "platform/LineFeeds.h"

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

QString decode(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QString fromEightBit(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QString windows1252;
    appendWindows1252(bytes, windows1252);
    return windows1252;
}

void appendWindows1252(QByteArrayView bytes, QString& out)
{
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    QChar* dst = out.data() + start;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
}

int windows1252Byte(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    if (unit <= 0x9F)
        return -1; // a C1 control: the code page's bytes 0x80 to 0x9F are other characters
    for (int i = 0; i < int(kCp1252High.size()); ++i) {
        if (kCp1252High[i] == unit)
            return 0x80 + i;
    }
    return -1;
}

QString fromPlainText(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return linefeeds::fromLineEnds(decode(QStringDecoder::Utf8, bytes.sliced(kUtf8Bom.size())));
    if (bytes.startsWith(kUtf16LeBom))
        return linefeeds::fromLineEnds(decode(QStringDecoder::Utf16LE, bytes.sliced(kUtf16LeBom.size())));
    if (bytes.startsWith(kUtf16BeBom))
        return linefeeds::fromLineEnds(decode(QStringDecoder::Utf16BE, bytes.sliced(kUtf16BeBom.size())));
    return linefeeds::fromLineEnds(fromEightBit(bytes));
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
    // A file whose size is known is read into room made once (a stream grows as it comes).
    if (const qint64 left = file.isSequential() ? 0 : file.size() - file.pos(); left > 0)
        bytes->reserve(qsizetype(std::min(left, limit + 1)));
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
