// quillora-cli cloze | proofreading | comprehension: the preparation screens without a window.
// The passage is loaded as the screens load it, and each action is one press of a screen's
// button with one entry of its list chosen, run through the same option handlers.

#include "Commands.h"

#include "app/AppState.h"
#include "platform/RichTextBox.h"
#include "platform/ScriptedServices.h"
#include "platform/TextDecoding.h"
#include "transforms/ClozeOptions.h"
#include "transforms/PassageBoxes.h"
#include "transforms/Proofreading.h"
#include "transforms/Random.h"
#include "transforms/WordScan.h"
#include "wizard/PassageLoad.h"
#include "wizard/UndoChanges.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <optional>

namespace cli {

namespace {

enum Kind { AnyKind = 0, Cloze = worksheetkind::Cloze, Proofreading = worksheetkind::Proofreading,
            Comprehension = worksheetkind::Comprehension };

const char* kindName(int kind)
{
    switch (kind) {
    case Cloze: return "cloze";
    case Proofreading: return "proofreading";
    case Comprehension: return "comprehension";
    default: return "any";
    }
}

// The preparation screen's lasting state, as far as the actions reach it.
struct Screen {
    PassageBoxes boxes;
    ClozeClickState click;
};

// An argument of an action: an entry of one of the screen's lists, or a caret index.
struct Argument {
    const char* name;     // in the usage text: ORD, N, MARK, INDEX
    const char* listName; // the option list it picks from; nullptr for a caret index
};

struct Action {
    const char* flag;
    int kind;
    std::vector<Argument> arguments;
    const char* help;
    std::function<void(Screen&, const QStringList&)> press;
};

// The caret index of a click: 0 .. the passage's length, checked once the passage is loaded.
constexpr Argument kCaretIndex{"INDEX", nullptr};

const std::vector<Action>& actions()
{
    static const std::vector<Action> table = {
        {"--blank-every", Cloze, {{"ORD", "CLCombo1"}}, "\"Blank out every\" ORD \"word.\"",
         [](Screen& s, const QStringList& v) { BlankEveryNth(s.boxes, v[0]); }},
        {"--blank-long", Cloze, {{"N", "CLCombo2"}}, "\"Blank out words over\" N \"letters long.\"",
         [](Screen& s, const QStringList& v) { BlankLongWords(s.boxes, v[0]); }},
        {"--blank-random", Cloze, {{"N", "CLCombo3"}}, "\"Blank out\" N \"random words.\"",
         [](Screen& s, const QStringList& v) { BlankRandomWords(s.boxes, v[0]); }},
        {"--blank-click", Cloze, {kCaretIndex},
         "\"Blank out a specific word...\" Go!, then a click that leaves the caret at INDEX",
         [](Screen& s, const QStringList& v) {
             if (!s.click.ClickMode)
                 ToggleClickMode(s.click);
             BlankClickedWord(s.boxes, s.click, v[0].toInt());
         }},
        {"--misspell-every", Proofreading, {{"ORD", "SPCombo1"}}, "\"Misspell every\" ORD \"word.\"",
         [](Screen& s, const QStringList& v) { MisspellEveryNth(s.boxes, v[0]); }},
        {"--misspell-long", Proofreading, {{"N", "SPCombo2"}}, "\"Misspell words over\" N \"letters long.\"",
         [](Screen& s, const QStringList& v) { MisspellLongWords(s.boxes, v[0]); }},
        {"--misspell-random", Proofreading, {{"N", "SPCombo3"}}, "\"Misspell\" N \"random words.\"",
         [](Screen& s, const QStringList& v) { MisspellRandomWords(s.boxes, v[0]); }},
        {"--remove-capitals", Proofreading, {}, "\"Remove all capitalization.\"",
         [](Screen& s, const QStringList&) { RemoveAllCapitals(s.boxes); }},
        {"--capitalize", Proofreading, {{"N", "CapCombo1"}}, "\"Capitalize\" N \"random words\"",
         [](Screen& s, const QStringList& v) { CapitalizeRandomWords(s.boxes, v[0]); }},
        {"--remove-punctuation", Proofreading, {}, "\"Remove all punctuation.\"",
         [](Screen& s, const QStringList&) { RemoveAllPunctuation(s.boxes); }},
        {"--add-punctuation", Proofreading, {{"N", "PunCombo1"}, {"MARK", "PunCombo2"}},
         "\"Add\" N \"random\" MARK \"'s\"",
         [](Screen& s, const QStringList& v) { AddRandomPunctuation(s.boxes, v[0], v[1]); }},
        {"--remove-words", Proofreading, {{"N", "WordCombo1"}}, "\"Remove\" N \"random words.\"",
         [](Screen& s, const QStringList& v) { RemoveRandomWords(s.boxes, v[0]); }},
        {"--swap-words", Proofreading, {{"N", "WordCombo2"}}, "\"Re-arrange\" N \"random words.\"",
         [](Screen& s, const QStringList& v) { RearrangeRandomWords(s.boxes, v[0]); }},
        {"--undo", AnyKind, {}, "\"Undo All Changes\", answered Yes",
         [](Screen& s, const QStringList&) { undochanges::undoAllChanges(s.boxes); }},
    };
    return table;
}

const Action* findAction(const QString& flag)
{
    for (const Action& a : actions()) {
        if (flag == QLatin1String(a.flag))
            return &a;
    }
    return nullptr;
}

bool belongsTo(const Action& a, int kind) { return a.kind == AnyKind || a.kind == kind; }

QByteArray synopsis(const Action& a)
{
    QByteArray s = a.flag;
    for (const Argument& arg : a.arguments)
        s += ' ' + QByteArray(arg.name);
    return s;
}

// "from 3 to 20", "from 2nd to 20th", "one of , . ! ? ;"
QString entryRange(const OptionList& list)
{
    bool numbers = true;
    for (const QString& e : list.entries)
        numbers = numbers && e.front().isDigit();
    if (numbers)
        return QStringLiteral("from %1 to %2").arg(list.entries.first(), list.entries.last());
    return QStringLiteral("one of ") + list.entries.join(u' ');
}

QString argumentRange(const Argument& arg)
{
    const OptionList* list = FindOptionList(QString::fromLatin1(arg.listName));
    return list ? entryRange(*list) : QString();
}

void printKindUsage(std::FILE* to, int kind)
{
    std::fprintf(to, "usage: quillora-cli %s [--in FILE] [--seed N] [ACTION ...] [--dump]\nactions:\n",
                 kindName(kind));
    for (const Action& a : actions()) {
        if (!belongsTo(a, kind))
            continue;
        std::fprintf(to, "  %-26s %s\n", synopsis(a).constData(), a.help);
        for (const Argument& arg : a.arguments) {
            const QByteArray range = arg.listName ? argumentRange(arg).toUtf8() : "from 0 to the passage's length";
            std::fprintf(to, "  %-26s   %s %s\n", "", arg.name, range.constData());
        }
    }
    if (kind == Comprehension)
        std::fputs("  (only --undo: the questions come later)\n", to);
}

int usage(int kind, const QString& reason)
{
    std::fprintf(stderr, "quillora-cli: %s\n", reason.toUtf8().constData());
    printKindUsage(stderr, kind);
    return 2;
}

// --- the command line -------------------------------------------------------------------------

struct Pressed {
    const Action* action;
    QStringList values;
};

struct Request {
    std::optional<QString> inFile;
    std::optional<quint64> seed;
    bool dump = false;
    bool help = false;
    std::vector<Pressed> presses;
};

// Fills request from args; on wrong usage gives the reason.
std::optional<QString> parse(int kind, const QStringList& args, Request& request)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // The next argument, taken as this option's value.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            request.help = true;
        } else if (arg == QLatin1String("--dump")) {
            request.dump = true;
        } else if (arg == QLatin1String("--in")) {
            if (request.inFile)
                return QStringLiteral("--in given twice");
            request.inFile = value();
            if (!request.inFile)
                return QStringLiteral("--in needs a FILE");
        } else if (arg == QLatin1String("--seed")) {
            if (request.seed)
                return QStringLiteral("--seed given twice");
            const std::optional<QString> n = value();
            if (!n)
                return QStringLiteral("--seed needs a number N");
            bool ok = false;
            const quint64 seed = n->toULongLong(&ok);
            if (!ok || !n->front().isDigit())
                return QStringLiteral("--seed takes a whole number from 0 to 18446744073709551615, not '%1'").arg(*n);
            request.seed = seed;
        } else if (const Action* action = findAction(arg)) {
            if (!belongsTo(*action, kind)) {
                return QStringLiteral("%1 is a %2 action, not a %3 one")
                    .arg(arg, QLatin1String(kindName(action->kind)), QLatin1String(kindName(kind)));
            }
            Pressed press{action, {}};
            for (const Argument& a : action->arguments) {
                const std::optional<QString> v = value();
                if (!v)
                    return QStringLiteral("%1 needs %2").arg(QString::fromUtf8(synopsis(*action)), QLatin1String(a.name));
                if (a.listName) {
                    const OptionList* list = FindOptionList(QString::fromLatin1(a.listName));
                    if (!list || !list->entries.contains(*v)) {
                        return QStringLiteral("%1: %2 must be %3, not '%4'")
                            .arg(arg, QLatin1String(a.name), argumentRange(a), *v);
                    }
                } else {
                    bool ok = false;
                    const int index = v->toInt(&ok);
                    if (!ok || index < 0 || v->startsWith(u'+'))
                        return QStringLiteral("%1: INDEX must be a caret index from 0, not '%2'").arg(arg, *v);
                }
                press.values << *v;
            }
            request.presses.push_back(press);
        } else if (arg.startsWith(u'-')) {
            return QStringLiteral("unknown option '%1'").arg(arg);
        } else {
            return QStringLiteral("unexpected argument '%1'").arg(arg);
        }
    }
    return std::nullopt;
}

// --- the passage ------------------------------------------------------------------------------

// Text from a file or standard input comes in as a clipboard passage would, with line feeds
// only (the clipboard gives carriage return plus line feed as one line break). The line end
// that ends a text file's last line ends the file, not the passage: it is dropped, as the
// output puts it back.
QString plainPassage(const QByteArray& bytes)
{
    QString text = textdecoding::fromPlainText(bytes);
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Loads the passage into the screen's boxes; on failure gives the one-line reason. RTF is told
// by its content; a file named .rtf must be RTF, as the screens' passage files are.
std::optional<QString> loadPassage(Screen& screen, const std::optional<QString>& inFile)
{
    const QString name = inFile ? *inFile : QStringLiteral("standard input");
    if (inFile && QFileInfo(*inFile).isDir())
        return QStringLiteral("%1: is a folder, not a file").arg(name);
    QFile file;
    const bool opened = inFile ? (file.setFileName(*inFile), file.open(QIODevice::ReadOnly))
                               : file.open(stdin, QIODevice::ReadOnly);
    if (!opened)
        return QStringLiteral("%1: %2").arg(name, file.errorString());
    QByteArray bytes;
    switch (passageload::readPassage(file, &bytes)) {
    case passageload::Outcome::TooLong:
        return QStringLiteral("%1: %2").arg(name, passageload::kTooLongText);
    case passageload::Outcome::Failed:
        return QStringLiteral("%1: %2").arg(name, file.errorString());
    default:
        break;
    }
    if (!textdecoding::isRtf(bytes)) {
        if (inFile && QFileInfo(*inFile).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1: is not a Rich Text Format document").arg(name);
        screen.boxes.setPlainPassage(plainPassage(bytes));
        return std::nullopt;
    }
    // An included passage: the wizard's own load, with its formats in both boxes.
    QString error;
    if (screen.boxes.loadPassageRtf(bytes, &error))
        return std::nullopt;
    return QStringLiteral("%1: %2").arg(name, error);
}

// --- output -----------------------------------------------------------------------------------

void appendJsonString(QByteArray& out, const QString& s)
{
    out += '"';
    for (const char c : s.toUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += QByteArray("\\u00") + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                out += c; // UTF-8 bytes of non-ASCII characters stay as they are
        }
    }
    out += '"';
}

QByteArray dumpJson(const Screen& screen, const QStringList& messages)
{
    QByteArray out = "{\"text\": ";
    appendJsonString(out, screen.boxes.PrevBox.plainText());
    out += ", \"marks\": [";
    const QBitArray& marks = screen.boxes.marks();
    bool first = true;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (!marks.testBit(i))
            continue;
        if (!first)
            out += ", ";
        out += QByteArray::number(i + 1);
        first = false;
    }
    out += "], \"messages\": [";
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendJsonString(out, messages[i]);
    }
    out += "]}\n";
    return out;
}

void write(std::FILE* to, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

// --- the subcommand ---------------------------------------------------------------------------

int prepare(int kind, const QStringList& args)
{
    Request request;
    if (const std::optional<QString> reason = parse(kind, args, request))
        return usage(kind, *reason);
    if (request.help) {
        printKindUsage(stdout, kind);
        return 0;
    }

    // Message boxes are answered by their first button (OK, or Yes for the undo question) and
    // recorded.
    ScriptedServices recorder;
    recorder.setLenient(true);
    recorder.install();

    Screen screen;
    if (const std::optional<QString> reason = loadPassage(screen, request.inFile)) {
        fail(*reason);
        return 1;
    }
    // A click's caret index is checked against the passage; the CLOZE options and the undo keep
    // its length.
    const int length = screen.boxes.PrevBox.length();
    for (const Pressed& p : request.presses) {
        for (qsizetype k = 0; k < p.values.size(); ++k) {
            if (!p.action->arguments[size_t(k)].listName && p.values[k].toInt() > length) {
                return usage(kind, QStringLiteral("%1: INDEX must be from 0 to %2 (the passage's length), not '%3'")
                                       .arg(QLatin1String(p.action->flag)).arg(length).arg(p.values[k]));
            }
        }
    }

    if (request.seed)
        randomgen::fixSeed(*request.seed);
    for (const Pressed& p : request.presses)
        p.action->press(screen, p.values);
    if (request.seed)
        randomgen::releaseSeed();

    const QStringList messages = recorder.messageTexts();
    for (const QString& m : messages)
        write(stderr, m.toUtf8() + '\n');
    if (request.dump) {
        write(stdout, dumpJson(screen, messages));
    } else {
        QByteArray text = screen.boxes.PrevBox.plainText().toUtf8();
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += '\n';
        write(stdout, text);
    }
    return 0;
}

} // namespace

int cloze(const QStringList& args) { return prepare(Cloze, args); }
int proofreading(const QStringList& args) { return prepare(Proofreading, args); }
int comprehension(const QStringList& args) { return prepare(Comprehension, args); }

void printPrepareHelp(std::FILE* to)
{
    std::fputs("\nquillora-cli KIND [--in FILE] [--seed N] [ACTION ...] [--dump]\n"
               "  KIND is cloze, proofreading or comprehension: the preparation screen to drive.\n"
               "  --in FILE  the passage: an RTF file loads like an included passage (both boxes, with\n"
               "             its formats); any other file loads like a clipboard passage (UTF-8 plain\n"
               "             text). Without --in, standard input is read as plain text. Of plain text,\n"
               "             a final line feed ends the file, not the passage, and is dropped.\n"
               "  --seed N   the random generator starts from N and is never reseeded from the clock,\n"
               "             so the same command gives the same result.\n"
               "  ACTION     one press of a screen's button with that list entry chosen, in the order\n"
               "             given. A message box an action shows is answered OK (Yes for the undo\n"
               "             question) and its text is printed on standard error.\n"
               "  --dump     print one JSON object: {\"text\": the passage after the actions,\n"
               "             \"marks\": [1-based positions of the loaded passage's characters the\n"
               "             actions marked bold for the answer key], \"messages\": [message texts]}.\n"
               "             Without it, the passage after the actions is printed as plain text.\n"
               "  Exit status: 0 when every action ran (also when one stopped with its own message),\n"
               "  1 when the input cannot be read, 2 on wrong usage.\n\n",
               to);
    for (int kind : {Cloze, Proofreading, Comprehension}) {
        printKindUsage(to, kind);
        std::fputc('\n', to);
    }
}

} // namespace cli
