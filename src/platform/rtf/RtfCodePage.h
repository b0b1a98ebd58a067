#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace rtf {

// The Windows code page that an RTF \fcharset value stands for; 0, the document's own, for the
// values that name none.
int codePageForCharset(int charset);

// Turns the 8-bit text of an RTF file into Unicode through one Windows code page.
// Windows-1252 (the default), Mac Roman and the DOS code pages 437 and 850 are decoded with the
// tables of textdecoding; other code pages go through Qt's converters, and a code page that Qt
// does not know falls back to Mac Roman for the Mac's code pages and Windows-1252 for the rest.
class CodePageDecoder {
public:
    explicit CodePageDecoder(int codePage = 1252) { setCodePage(codePage); }
    // Decodes with the code page's own converter, or with the fallback when Qt has none for it.
    void setCodePage(int codePage);
    int codePage() const { return codePage_; }
    void decode(QByteArrayView bytes, QString& out);

private:
    int requested_ = 0;
    int codePage_ = 1252;
    QStringDecoder decoder_;
};

} // namespace rtf
