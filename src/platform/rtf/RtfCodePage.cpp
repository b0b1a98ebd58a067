#include "platform/rtf/RtfCodePage.h"

#include "platform/TextDecoding.h"

#include <QList>

namespace rtf {

namespace {

// Names Qt (through ICU where it has it) knows a Windows code page by, best first.
QList<QByteArray> qtNamesForCodePage(int codePage)
{
    switch (codePage) {
    case 932:
        return {"windows-31j", "Shift_JIS"};
    case 936:
        return {"GBK", "windows-936"};
    case 949:
        return {"windows-949", "EUC-KR"};
    case 950:
        return {"windows-950", "Big5"};
    case 1361:
        return {"ibm-1361", "johab"};
    case 10000:
        return {"macintosh"};
    case 10001:
        return {"x-mac-japanese", "windows-31j"};
    case 10003:
        return {"x-mac-korean", "windows-949"};
    case 10006:
        return {"x-mac-greek"};
    case 10007:
        return {"x-mac-cyrillic"};
    case 10008:
        return {"x-mac-chinesesimp", "GBK"};
    case 10002:
        return {"x-mac-chinesetrad", "Big5"};
    case 10029:
        return {"x-mac-ce"};
    case 10079:
        return {"x-mac-icelandic"};
    case 10081:
        return {"x-mac-turkish"};
    case 20866:
        return {"KOI8-R"};
    case 21866:
        return {"KOI8-U"};
    case 20932:
        return {"EUC-JP"};
    case 50220:
    case 50221:
    case 50222:
        return {"ISO-2022-JP"};
    case 51932:
        return {"EUC-JP"};
    case 51949:
        return {"EUC-KR"};
    case 52936:
        return {"HZ-GB-2312"};
    case 54936:
        return {"GB18030"};
    case 65001:
        return {"UTF-8"};
    default:
        break;
    }
    const QByteArray n = QByteArray::number(codePage);
    if (codePage >= 28591 && codePage <= 28606)
        return {"ISO-8859-" + QByteArray::number(codePage - 28590)};
    if (codePage == 874 || (codePage >= 1250 && codePage <= 1258))
        return {"windows-" + n};
    if (codePage > 0 && codePage < 1250)
        return {"IBM" + n, "cp" + n};
    return {"windows-" + n, "cp" + n};
}

} // namespace

int codePageForCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 83:
        return 10005;
    case 84:
        return 10004;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 10021;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 130:
        return 1361;
    case 179:
    case 180:
    case 181:
        return 1256;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    case 0:
        return 1252;
    default: // 1, 2, and values no code page has (Word for the Mac writes 256): the document's
        return 0;
    }
}

void CodePageDecoder::setCodePage(int codePage)
{
    // Asked once per run of text: a code page Qt cannot decode is looked up only once.
    if (codePage == requested_)
        return;
    requested_ = codePage;
    codePage_ = 1252;
    decoder_ = QStringDecoder();
    if (textdecoding::hasOwnTable(codePage)) {
        codePage_ = codePage;
        return;
    }
    for (const QByteArray& name : qtNamesForCodePage(codePage)) {
        QStringDecoder d(name.constData(), QStringDecoder::Flag::Stateless);
        if (d.isValid()) {
            decoder_ = std::move(d);
            codePage_ = codePage;
            return;
        }
    }
    // A Mac code page Qt does not know (Icelandic, Romanian, Croatian, or any of them in a Qt
    // without ICU) shares more with Mac Roman than with Windows-1252.
    if (codePage > 10000 && codePage < 10100)
        codePage_ = 10000;
}

void CodePageDecoder::decode(QByteArrayView bytes, QString& out)
{
    if (decoder_.isValid()) {
        out += decoder_.decode(bytes);
        return;
    }
    textdecoding::appendCodePage(bytes, codePage_, out);
}

} // namespace rtf
