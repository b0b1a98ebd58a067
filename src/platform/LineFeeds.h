#pragma once

#include <QString>

class QTextDocument;

// The program's texts break lines with one line feed (character 10) and nothing else: the word
// rules test only that character. These turn the other line breaks into it.
namespace linefeeds {

// QTextDocument and QTextCursor give a paragraph break as U+2029 and a line break inside a
// paragraph as U+2028; each becomes one line feed, so a position counts the same in the
// document and in its plain text.
QString fromSeparators(QString text);

// Text from files and other programs ends its lines with CR LF or a lone CR; each line end
// becomes one line feed (QTextDocument would make a paragraph of every CR).
QString fromLineEnds(QString text);

// The document's characters from position `from` to `to` as plain text, one character for each
// position, so that a position in the text is a position in the document: paragraph and line
// breaks are line feeds, and the marks a table keeps before each cell and after its last read
// as a table reads in plain text: a tab between the cells of a row, and a line feed before each
// row (the mark before the first ends the paragraph before the table) and after the last.
// Pictures stay (U+FFFC).
QString fromDocument(const QTextDocument& doc, int from, int to);
// The same for raw text of the document (QTextDocument::toRawText() or a part of it) that
// starts at position `from`.
QString fromDocument(const QTextDocument& doc, QString raw, int from);

} // namespace linefeeds
