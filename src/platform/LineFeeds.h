#pragma once

#include <QString>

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

} // namespace linefeeds
