#include "platform/rtf/RtfCodePage.h"

#include <array>

namespace rtf {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

const char* qtNameForCodePage(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

} // namespace

int codePageForCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 1252;
    }
}

int windows1252Byte(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    for (int i = 0; i < int(kHigh1252.size()); ++i) {
        if (kHigh1252[i] == unit && unit != 0)
            return 0x80 + i;
    }
    return -1;
}

void CodePageDecoder::setCodePage(int codePage)
{
    if (codePage == codePage_ && (codePage == 1252 || decoder_.isValid()))
        return;
    codePage_ = 1252;
    decoder_ = QStringDecoder();
    if (const char* name = qtNameForCodePage(codePage)) {
        QStringDecoder d(name, QStringDecoder::Flag::Stateless);
        if (d.isValid()) {
            decoder_ = std::move(d);
            codePage_ = codePage;
        }
    }
}

void CodePageDecoder::decode(QByteArrayView bytes, QString& out)
{
    if (codePage_ != 1252) {
        out += decoder_.decode(bytes);
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    QChar* dst = out.data() + start;
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        char16_t c = u;
        if (u >= 0x80 && u < 0xA0)
            c = kHigh1252[u - 0x80] ? kHigh1252[u - 0x80] : char16_t(0xFFFD);
        *dst++ = QChar(c);
    }
}

} // namespace rtf
