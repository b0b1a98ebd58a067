#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace rtf {

// The Windows code page that an RTF \fcharset value stands for (1252 for the unknown ones).
int codePageForCharset(int charset);

// The Windows-1252 byte for a UTF-16 unit, or -1 when the code page has no such character.
int windows1252Byte(char16_t unit);

// Turns the 8-bit text of an RTF file into Unicode through one Windows code page.
// Windows-1252 (the default) is decoded here; other code pages go through Qt's converters,
// and a code page that Qt does not know falls back to Windows-1252.
class CodePageDecoder {
public:
    explicit CodePageDecoder(int codePage = 1252) { setCodePage(codePage); }
    // Decodes with the code page's own converter, or as Windows-1252 when Qt has none for it.
    void setCodePage(int codePage);
    int codePage() const { return codePage_; }
    void decode(QByteArrayView bytes, QString& out);

private:
    int requested_ = 0;
    int codePage_ = 1252;
    QStringDecoder decoder_;
};

} // namespace rtf
