// quillora-cli cloze | proofreading | comprehension: the preparation screens without a window.
// The passage is loaded as the screens load it, and each action is one press of a screen's
// button with one entry of its list chosen, run through the same option handlers.

#include "CliServices.h"
#include "Commands.h"

#include "app/AppState.h"
#include "app/Settings.h"
#include "platform/AppFolder.h"
#include "platform/PictureFile.h"
#include "platform/RichTextBox.h"
#include "platform/TextDecoding.h"
#include "transforms/ClozeOptions.h"
#include "transforms/OptionTable.h"
#include "transforms/PassageBoxes.h"
#include "transforms/QuestionBank.h"
#include "transforms/Random.h"
#include "transforms/Readability.h"
#include "transforms/SheetBlanks.h"
#include "transforms/WordBank.h"
#include "transforms/WordScan.h"
#include "wizard/PassageLoad.h"
#include "wizard/UndoChanges.h"
#include "worksheet/ClipArt.h"
#include "worksheet/ComposeWorksheet.h"
#include "worksheet/WorksheetFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace cli {

namespace {

// The exit status of a run whose option the rules refused.
constexpr int kRefused = 3;

enum Kind {
    AnyKind = 0,
    Cloze = int(SheetKind::Cloze),
    Proofreading = int(SheetKind::Proofreading),
    Comprehension = int(SheetKind::Comprehension)
};

const char* kindName(int kind)
{
    switch (kind) {
    case Cloze:
        return "cloze";
    case Proofreading:
        return "proofreading";
    case Comprehension:
        return "comprehension";
    default:
        return "any";
    }
}

// The preparation screen's lasting state, as far as the actions reach it.
struct Screen {
    PassageBoxes boxes;
    ClozeClickState click;
    QuestionLists questions;      // the comprehension screen's bank (List1) and worksheet list (List2)
    bool includedPassage = false; // loaded from an RTF passage file, which may have its own questions
};

// What an action's argument is.
enum class ArgumentType {
    ListEntry,  // an entry of one of the screen's option lists
    CaretIndex, // where a click leaves the caret: 0 .. the passage's length
    Text,       // a line of text typed by the teacher
    BankIndex,  // a 1-based entry of the question bank as it stands when the action runs
};

struct Argument {
    QByteArray name;  // in the usage text: ORD, N, MARK, INDEX, TEXT
    QString listName; // the option list a ListEntry picks from; empty for the others
    ArgumentType type = ArgumentType::ListEntry;
};

struct Action {
    QByteArray flag;
    int kind;
    std::vector<Argument> arguments;
    QByteArray help;
    // One press; false when the rules refused it (or it changed nothing).
    std::function<bool(Screen&, const QStringList&)> press;
};

// The caret index of a click: 0 .. the passage's length, checked once the passage is loaded.
const Argument kCaretIndex{"INDEX", {}, ArgumentType::CaretIndex};
const Argument kQuestionText{"TEXT", {}, ArgumentType::Text};
const Argument kBankIndex{"INDEX", {}, ArgumentType::BankIndex};

// "\"Blank out every\" ORD \"word.\"": the row's words in quotes, each list's entry between them.
QByteArray rowHelp(const Option& option)
{
    QByteArray help;
    for (qsizetype i = 0; i < option.pieces.size(); ++i) {
        if (i > 0)
            help += ' ' + option.inputs[i - 1].placeholder.toUtf8();
        if (!option.pieces[i].isEmpty())
            help += (i > 0 ? " \"" : "\"") + option.pieces[i].toUtf8() + '"';
    }
    return help;
}

// One press of an option row's "Go!" with an entry of each of its lists; for the clicked-word
// row, "Go!" (when click mode is off) and then a click at the caret index.
Action optionAction(const Option& option)
{
    Action action{
        option.flag.toUtf8(), option.screen == OptionScreen::Cloze ? Cloze : Proofreading, {}, rowHelp(option), {}};
    for (const OptionInput& l : option.inputs) {
        if (l.kind == OptionInputKind::List)
            action.arguments.push_back({l.placeholder.toUtf8(), l.list.name, ArgumentType::ListEntry});
        else
            action.arguments.push_back({l.placeholder.toUtf8(), {}, ArgumentType::Text});
    }
    if (option.go == OptionGo::ClickMode) {
        action.arguments.push_back(kCaretIndex);
        action.help += " Go!, then a click that leaves the caret at INDEX";
        action.press = [](Screen& s, const QStringList& v) {
            if (!s.click.ClickMode)
                ToggleClickMode(s.click);
            return BlankClickedWord(s.boxes, s.click, v.back().toInt());
        };
    } else {
        action.press = [rule = option.rule](Screen& s, const QStringList& v) { return rule(s.boxes, v); };
    }
    return action;
}

// The options of the CLOZE and proofreading rows, then the comprehension screen's presses and
// the undo every screen has.
const std::vector<Action>& actions()
{
    static const std::vector<Action> table = [] {
        std::vector<Action> all;
        for (const Option& option : optionTable())
            all.push_back(optionAction(option));
        all.push_back({"--question",
                       Comprehension,
                       {kQuestionText},
                       "\"Write my own question\", TEXT typed, \"Add This Question\" answered Yes",
                       [](Screen& s, const QStringList& v) {
                           s.questions.ShowOwnQuestionEntry();
                           s.questions.AddOwnQuestion(v[0]);
                           return true;
                       }});
        all.push_back({"--bank-question",
                       Comprehension,
                       {kBankIndex},
                       "\"Choose from the question bank\", entry INDEX chosen, \"Add This Question\" answered Yes",
                       [](Screen& s, const QStringList& v) {
                           s.questions.ShowBankChoice();
                           s.questions.AddBankQuestion(v[0].toInt() - 1);
                           return true;
                       }});
        all.push_back({"--undo", AnyKind, {}, "\"Undo All Changes\", answered Yes", [](Screen& s, const QStringList&) {
                           undochanges::undoAllChanges(s.boxes);
                           return true;
                       }});
        return all;
    }();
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

const OptionCheck* findCheck(const QString& flag)
{
    for (const OptionCheck& c : optionChecks()) {
        if (c.flag == flag)
            return &c;
    }
    return nullptr;
}

bool belongsTo(const Action& a, int kind) { return a.kind == AnyKind || a.kind == kind; }

QByteArray synopsis(const Action& a)
{
    QByteArray s = a.flag;
    for (const Argument& arg : a.arguments)
        s += ' ' + arg.name;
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
    switch (arg.type) {
    case ArgumentType::ListEntry: {
        const OptionList* list = findOptionList(arg.listName);
        return list ? entryRange(*list) : QString();
    }
    case ArgumentType::CaretIndex:
        return QStringLiteral("from 0 to the passage's length");
    case ArgumentType::Text:
        return QStringLiteral("one line, not empty");
    case ArgumentType::BankIndex:
        return QStringLiteral("from 1 to the number of questions left in the bank (see --list-bank)");
    }
    return {};
}

void printKindUsage(std::FILE* to, int kind)
{
    if (kind == Comprehension)
        std::fputs("usage: quillora-cli comprehension [--in FILE] [--seed N] [ACTION ...] [-o WORKSHEET [--clip-art "
                   "PICTURE]]\n"
                   "       [--dump]\n"
                   "       quillora-cli comprehension [--in FILE] --list-bank\nactions:\n",
                   to);
    else
        std::fprintf(
            to,
            "usage: quillora-cli %s [--in FILE] [--seed N] [ACTION ...]%s [-o WORKSHEET [--clip-art PICTURE]]\n"
            "       [--dump]\nactions:\n",
            kindName(kind), kind == Cloze ? " [--word-bank] [--number-blanks] [--even-blanks]" : "");
    for (const Action& a : actions()) {
        if (!belongsTo(a, kind))
            continue;
        std::fprintf(to, "  %-26s %s\n", synopsis(a).constData(), a.help.constData());
        for (const Argument& arg : a.arguments)
            std::fprintf(to, "  %-26s   %s %s\n", "", arg.name.constData(), argumentRange(arg).toUtf8().constData());
    }
    if (kind != Cloze)
        return;
    // The screen's check boxes, which shape the worksheet made with -o (and the text printed).
    std::fputs("worksheet switches (the screen's check boxes):\n", to);
    for (const OptionCheck& c : optionChecks())
        std::fprintf(to, "  %-26s \"%s\": %s\n", c.flag.toUtf8().constData(), c.text.toUtf8().constData(),
                     c.help.toUtf8().constData());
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
    std::optional<QString> inFile; // none: standard input
    bool inGiven = false;
    std::optional<quint64> seed;
    std::optional<QString> output;  // -o: the worksheet to compose and save
    std::optional<QString> clipArt; // --clip-art: the picture file, or "none", for this run
    bool dump = false;
    bool help = false;
    WorksheetChoices choices; // cloze: the screen's check boxes
    bool listBank = false;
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
        } else if (const OptionCheck* check = findCheck(arg)) {
            if (kind != Cloze)
                return QStringLiteral("%1 is for cloze only").arg(arg);
            request.choices.*(check->choice) = true;
        } else if (arg == QLatin1String("--list-bank")) {
            if (kind != Comprehension)
                return QStringLiteral("--list-bank is a comprehension option, not a %1 one")
                    .arg(QLatin1String(kindName(kind)));
            request.listBank = true;
        } else if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            if (request.output)
                return QStringLiteral("-o given twice");
            request.output = value();
            if (!request.output || request.output->isEmpty())
                return QStringLiteral("-o needs a WORKSHEET file name");
            // A worksheet is two files, the worksheet and its key: it cannot go to standard output.
            if (*request.output == QLatin1String("-"))
                return QStringLiteral("-o - is not possible: a worksheet and its answer key are two files; name them");
        } else if (arg == QLatin1String("--clip-art")) {
            if (request.clipArt)
                return QStringLiteral("--clip-art given twice");
            request.clipArt = value();
            if (!request.clipArt || request.clipArt->isEmpty())
                return QStringLiteral("--clip-art needs a picture file or 'none'");
        } else if (arg == QLatin1String("--in")) {
            if (request.inGiven)
                return QStringLiteral("--in given twice");
            request.inGiven = true;
            request.inFile = value();
            if (!request.inFile)
                return QStringLiteral("--in needs a FILE");
            if (*request.inFile == QLatin1String("-"))
                request.inFile.reset(); // standard input, as without --in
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
                    return QStringLiteral("%1 needs %2")
                        .arg(QString::fromUtf8(synopsis(*action)), QLatin1String(a.name));
                switch (a.type) {
                case ArgumentType::ListEntry: {
                    const OptionList* list = findOptionList(a.listName);
                    if (!list || !list->entries.contains(*v)) {
                        return QStringLiteral("%1: %2 must be %3, not '%4'")
                            .arg(arg, QLatin1String(a.name), argumentRange(a), *v);
                    }
                    break;
                }
                case ArgumentType::CaretIndex: {
                    bool ok = false;
                    const int index = v->toInt(&ok);
                    if (!ok || index < 0 || v->startsWith(u'+'))
                        return QStringLiteral("%1: INDEX must be a caret index from 0, not '%2'").arg(arg, *v);
                    break;
                }
                case ArgumentType::Text:
                    // "Add This Question" adds nothing for an empty box; the box holds one line.
                    if (v->trimmed().isEmpty())
                        return QStringLiteral("%1: TEXT must not be empty").arg(arg);
                    if (v->contains(u'\n') || v->contains(u'\r'))
                        return QStringLiteral("%1: TEXT must be one line").arg(arg);
                    break;
                case ArgumentType::BankIndex: {
                    bool ok = false;
                    const int index = v->toInt(&ok);
                    if (!ok || index < 1 || v->startsWith(u'+'))
                        return QStringLiteral("%1: INDEX must be a bank entry from 1, not '%2'").arg(arg, *v);
                    break;
                }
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
    if (inFile)
        file.setFileName(*inFile);
    const bool opened = inFile ? file.open(QIODevice::ReadOnly) : file.open(stdin, QIODevice::ReadOnly);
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
    if (screen.boxes.loadPassageRtf(bytes, &error)) {
        screen.includedPassage = inFile.has_value();
        return std::nullopt;
    }
    return QStringLiteral("%1: %2").arg(name, error);
}

// --- output -----------------------------------------------------------------------------------

void appendJsonString(QByteArray& out, const QString& s)
{
    out += '"';
    for (const char c : s.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out +=
                    QByteArray("\\u00") + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                out += c; // UTF-8 bytes of non-ASCII characters stay as they are
        }
    }
    out += '"';
}

void appendJsonList(QByteArray& out, const QStringList& list)
{
    out += '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendJsonString(out, list[i]);
    }
    out += ']';
}

QByteArray dumpJson(int kind, const Screen& screen, const QStringList& messages,
                    const std::optional<QStringList>& wordBank)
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
    out += "], \"messages\": ";
    appendJsonList(out, messages);
    // The reading level the screen shows under the passage.
    const Readability r = readabilityOf(screen.boxes.PrevBox.plainText());
    out += ", \"readability\": {\"words\": " + QByteArray::number(r.words) + ", \"sentences\": "
           + QByteArray::number(r.sentences) + ", \"syllables\": " + QByteArray::number(r.syllables)
           + ", \"readingEase\": " + QByteArray::number(r.readingEase(), 'f', 1)
           + ", \"grade\": " + QByteArray::number(r.grade(), 'f', 1) + '}';
    if (kind == Comprehension) {
        out += ", \"questions\": ";
        appendJsonList(out, screen.questions.questions());
    }
    if (wordBank) {
        out += ", \"wordBank\": ";
        appendJsonList(out, *wordBank);
    }
    out += "}\n";
    return out;
}

void write(std::FILE* to, const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to); }

// --- the subcommand ---------------------------------------------------------------------------

// The automatic clip-art choice as the settings file says. The tool only reads the file: a
// missing one counts as delivered, one that cannot be read is told and counts as delivered.
AutoClipArt settingsClipArt()
{
    const QString path = settingsfile::path();
    QString error;
    std::optional<SettingsLines> lines = settingsfile::read(path, &error);
    if (!lines) {
        if (!settingsfile::isMissing(path))
            fail(settingsfile::readFailureText(error));
        lines = SettingsLines::fromBytes(settingsfile::deliveredContents());
    }
    AppState state;
    clipart::applyKey(lines->line(settingsfile::kClipArtLine), state);
    return AutoClipArt{state.AutoClipArtEnabled, state.AutoClipArtPath};
}

// The picture --clip-art names for this run ("none": no picture), whatever the settings file
// says; the file is not read. No value, with the reason told, when the picture cannot be loaded.
std::optional<AutoClipArt> chosenClipArt(const QString& value)
{
    if (value == QLatin1String("none"))
        return AutoClipArt{false, QString()};
    if (picturefile::load(value).isNull()) {
        fail(QStringLiteral("--clip-art: %1: %2").arg(value, clipart::kPictureNotLoaded));
        return std::nullopt;
    }
    return AutoClipArt{true, QFileInfo(value).absoluteFilePath()};
}

// The bank as the comprehension screen loads it: the passage's own question file first when
// the passage came from an RTF file, then the general question file.
void loadBank(Screen& screen, const std::optional<QString>& inFile, bool told)
{
    const QuestionBankRead read = LoadQuestionBank(screen.includedPassage, inFile.value_or(QString()));
    screen.questions.setBank(read.questions);
    if (told && !read.passageFileRefused.isEmpty())
        fail(read.passageFileRefused);
    if (told && !read.genericRead)
        fail(kGenericQuestionsUnreadable);
}

// Each --bank-question INDEX names an entry of the bank as it stands when it runs (the
// entries before it have left the bank); the reason when one names no question.
std::optional<QString> checkBankIndexes(const Screen& screen, const std::vector<Pressed>& presses)
{
    QStringList bank = screen.questions.bank();
    for (const Pressed& p : presses) {
        for (qsizetype k = 0; k < p.values.size(); ++k) {
            if (p.action->arguments[size_t(k)].type != ArgumentType::BankIndex)
                continue;
            const int index = p.values[k].toInt();
            if (index > bank.size()) {
                return QStringLiteral("%1: INDEX must be from 1 to %2 (the questions left in the bank), not '%3'")
                    .arg(QLatin1String(p.action->flag))
                    .arg(bank.size())
                    .arg(p.values[k]);
            }
            if (bank[index - 1].isEmpty())
                return QStringLiteral("%1: bank entry %2 is an empty line, not a question")
                    .arg(QLatin1String(p.action->flag))
                    .arg(index);
            bank.removeAt(index - 1);
        }
    }
    return std::nullopt;
}

// Whether two paths name the same file: by their real paths when both exist (links, "..",
// another spelling), else by their absolute paths.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return QDir::cleanPath(fa.absoluteFilePath()).compare(QDir::cleanPath(fb.absoluteFilePath()), cs) == 0;
}

// Whether the file system can hold a name as it is: the system's encoding gives a character it
// cannot read as the replacement character, and saving would make a file of another name.
bool fitsFileSystem(const QString& name)
{
    return !name.contains(QChar::ReplacementCharacter) && QFile::decodeName(QFile::encodeName(name)) == name;
}

// The reason -o cannot be used: a name the file system cannot hold, or files that would take the
// place of a file the command reads from (named with the ending the format really writes).
std::optional<QString> outputClash(const Request& request)
{
    if (!fitsFileSystem(*request.output))
        return QStringLiteral("-o: %1 is not a valid file name in this system's encoding").arg(*request.output);
    const worksheetfiles::OutputFormat& format = worksheetfiles::formatForName(*request.output);
    const QString sheet = worksheetfiles::worksheetPath(*request.output, format.ending);
    const QString key = worksheetfiles::companionPath(sheet, format.ending);
    // The settings file of the writable folder, or the installed copy's when that one is missing.
    QStringList inputs{appfolder::path(questionbank::kGenericFile), settingsfile::path(),
                       appfolder::path(settingsfile::kRelativeName)};
    if (request.inFile)
        inputs << *request.inFile << questionbank::passageQuestionFile(*request.inFile);
    for (const QString& out : {sheet, key}) {
        for (const QString& in : inputs) {
            if (!in.isEmpty() && sameFile(out, in))
                return QStringLiteral("-o: %1 would be written over %2, which this command reads").arg(out, in);
        }
    }
    return std::nullopt;
}

// "Make Worksheet->" and then "Save File" (or the export of the format the name's ending asks
// for) with `path` chosen: the worksheet and its answer-key companion. False, with the reason
// told, when a file could not be written.
bool composeAndSave(int kind, Screen& screen, const QString& path, const CliServices& recorder,
                    const QStringList& wordBank, const SheetBlanks& blanks, const AutoClipArt& clipArt)
{
    const std::optional<WorksheetType> type = worksheetTypeOf(SheetKind(kind));
    RichTextBox quiz;
    RichTextBox answers;
    ComposeWorksheet(*type, screen.boxes.PrevBox, screen.boxes.OrigBox, quiz, answers, screen.questions.questions(),
                     clipArt, wordBank, blanks);
    const qsizetype told = recorder.messages().size();
    if (worksheetfiles::writeWorksheet(worksheetfiles::formatForName(path), path, quiz, &answers))
        return true;
    for (qsizetype i = told; i < recorder.messages().size(); ++i)
        fail(recorder.messages()[i]);
    return false;
}

int prepare(int kind, const QStringList& args)
{
    Request request;
    if (const std::optional<QString> reason = parse(kind, args, request))
        return usage(kind, *reason);
    if (request.help) {
        printKindUsage(stdout, kind);
        return 0;
    }
    if (request.listBank && (!request.presses.empty() || request.output || request.dump || request.seed))
        return usage(kind, QStringLiteral("--list-bank goes with --in alone"));
    if (request.clipArt && !request.output)
        return usage(kind, QStringLiteral("--clip-art goes with -o: it is the picture of the worksheet made"));
    if (request.output) {
        if (const std::optional<QString> reason = outputClash(request))
            return usage(kind, *reason);
    }

    // Message boxes are answered by their first button (OK, or Yes for the undo question and
    // "Add This Question") and recorded.
    CliServices recorder;

    Screen screen;
    // The bank of a passage from standard input is the general questions alone: --list-bank
    // does not wait for a passage it would not use.
    const bool needsPassage = !request.listBank || request.inFile;
    if (const std::optional<QString> reason = needsPassage ? loadPassage(screen, request.inFile) : std::nullopt) {
        fail(*reason);
        return 1;
    }
    if (kind == Comprehension) {
        const bool bankUsed =
            request.listBank || std::any_of(request.presses.begin(), request.presses.end(), [](const Pressed& p) {
                return !p.action->arguments.empty() && p.action->arguments[0].type == ArgumentType::BankIndex;
            });
        loadBank(screen, request.inFile, bankUsed);
    }
    if (request.listBank) {
        const QStringList bank = screen.questions.bank();
        QByteArray out;
        for (qsizetype i = 0; i < bank.size(); ++i)
            out += QByteArray::number(i + 1) + ". " + bank[i].toUtf8() + '\n';
        write(stdout, out);
        return 0;
    }
    if (const std::optional<QString> reason = checkBankIndexes(screen, request.presses))
        return usage(kind, *reason);
    // A click's caret index is checked against the passage; the CLOZE options and the undo keep
    // its length.
    const int length = screen.boxes.PrevBox.length();
    for (const Pressed& p : request.presses) {
        for (qsizetype k = 0; k < p.values.size(); ++k) {
            if (p.action->arguments[size_t(k)].type == ArgumentType::CaretIndex && p.values[k].toInt() > length) {
                return usage(kind, QStringLiteral("%1: INDEX must be from 0 to %2 (the passage's length), not '%3'")
                                       .arg(QLatin1String(p.action->flag))
                                       .arg(length)
                                       .arg(p.values[k]));
            }
        }
    }

    if (request.seed)
        randomgen::fixSeed(*request.seed);
    // The first press the rules refuse ends the run: its message says why, and nothing is written.
    const Pressed* refused = nullptr;
    bool refusalTold = false;
    for (const Pressed& p : request.presses) {
        const qsizetype told = recorder.messages().size();
        if (!p.action->press(screen, p.values)) {
            refused = &p;
            refusalTold = recorder.messages().size() > told;
            break;
        }
    }
    if (request.seed)
        randomgen::releaseSeed();

    const QStringList& messages = recorder.messages();
    for (const QString& m : messages)
        write(stderr, m.toUtf8() + '\n');
    if (refused) {
        if (!refusalTold)
            fail(QStringLiteral("%1 changed nothing").arg(QLatin1String(refused->action->flag)));
        fail(QStringLiteral("nothing was written"));
        return kRefused;
    }
    std::optional<QStringList> wordBank;
    if (request.choices.wordBank)
        wordBank = wordBankOf(blankedWords(screen.boxes));
    const SheetBlanks blanks = sheetBlanksOf(screen.boxes, request.choices);
    if (request.output) {
        std::optional<AutoClipArt> clipArt = request.clipArt ? chosenClipArt(*request.clipArt) : settingsClipArt();
        if (!clipArt)
            return 1;
        if (!composeAndSave(kind, screen, *request.output, recorder, wordBank.value_or(QStringList()), blanks,
                            *clipArt))
            return 1;
    }
    if (request.dump) {
        write(stdout, dumpJson(kind, screen, messages, wordBank));
    } else if (!request.output) {
        QByteArray text = styledSheetText(blanks, screen.boxes.PrevBox.plainText()).toUtf8();
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += '\n';
        // The worksheet's word bank after the passage: an empty line, then its paragraph.
        if (wordBank && !wordBank->isEmpty())
            text += "\nWord Bank:" + wordBankLine(*wordBank).toUtf8() + '\n';
        write(stdout, text);
    }
    // The documents of a long passage take a noticeable time to free, and nothing is left to do.
    exitNow(0);
}

} // namespace

int cloze(const QStringList& args) { return prepare(Cloze, args); }
int proofreading(const QStringList& args) { return prepare(Proofreading, args); }
int comprehension(const QStringList& args) { return prepare(Comprehension, args); }

void printPrepareHelp(std::FILE* to)
{
    std::fputs("\nquillora-cli KIND [--in FILE] [--seed N] [ACTION ...] [-o WORKSHEET [--clip-art PICTURE]] [--dump]\n"
               "  KIND is cloze, proofreading or comprehension: the preparation screen to drive.\n"
               "  --in FILE  the passage: an RTF file loads like an included passage (both boxes, with\n"
               "             its formats); any other file loads like a clipboard passage (UTF-8 plain\n"
               "             text). Without --in, or with --in -, standard input is read as plain\n"
               "             text. Of plain text,\n"
               "             a final line feed ends the file, not the passage, and is dropped.\n"
               "  --seed N   the random generator starts from N and is never reseeded from the clock,\n"
               "             so the same command gives the same result.\n"
               "  ACTION     one press of a screen's button with that list entry chosen, in the order\n"
               "             given. A message box an action shows is answered OK (Yes for the undo\n"
               "             question and for \"Add This Question\") and its text is printed on\n"
               "             standard error.\n"
               "  -o WORKSHEET\n"
               "             make the worksheet and its answer key as \"Make Worksheet->\" does (with\n"
               "             the automatic clip art the settings file names) and save them as \"Save\n"
               "             File\" does: WORKSHEET, with \".rtf\" added when the name has no extension,\n"
               "             and the key beside it, named without \".rtf\" plus \"(Answer Key).rtf\".\n"
               "             Both files are written in full before either replaces an old one, so a\n"
               "             failure (a full disk) leaves the old pair as it was; two runs saving one\n"
               "             name take turns. Nothing is printed on standard output.\n"
               "             A WORKSHEET name ending in \".pdf\" exports both as PDF instead, as\n"
               "             \"Export as PDF...\" does (the key named \"...(Answer Key).pdf\"), and one\n"
               "             ending in \".odt\" as OpenDocument text, as \"Export as OpenDocument...\"\n"
               "             does (\"...(Answer Key).odt\").\n"
               "             A name that would take the place of a file the run reads (the passage,\n"
               "             a question file, the settings file) or that the file system's encoding\n"
               "             cannot hold is wrong usage, and so is \"-o -\": a worksheet is two files.\n"
               "  --clip-art PICTURE\n"
               "             (with -o) the picture on the worksheet's title line for this run: a\n"
               "             picture file (JPEG, BMP, GIF, PNG, SVG or Windows Metafile), or \"none\" for\n"
               "             no picture. The settings file is neither read nor changed. Without it,\n"
               "             line 4 of the settings file (qldata.dat, as \"AutoClipArt Options\" saves\n"
               "             it) chooses: nopic, or pic1 to pic4 of the application folder's images.\n"
               "             A picture that cannot be loaded stops the command (exit status 1).\n"
               "  --word-bank, --number-blanks, --even-blanks\n"
               "             (cloze) the CLOZE screen's check boxes, acting when the worksheet is made:\n"
               "             a word bank after the passage (with -o in the worksheet, never the key;\n"
               "             with --dump it is \"wordBank\"), blanks numbered \"(1)____\" in reading\n"
               "             order with the same number before each answer in the key, every blank\n"
               "             as long as the longest (at least 6). The printed passage shows them too;\n"
               "             --dump's \"text\" is the passage before them, as the screen shows it.\n"
               "  --dump     print one JSON object: {\"text\": the passage after the actions,\n"
               "             \"marks\": [1-based positions of the loaded passage's characters the\n"
               "             actions marked bold for the answer key], \"messages\": [message texts]}.\n"
               "             For comprehension it also has \"questions\": [the worksheet's questions,\n"
               "             in order], and always \"readability\": {\"words\", \"sentences\",\n"
               "             \"syllables\", \"readingEase\", \"grade\"} of the passage after the\n"
               "             actions (Flesch reading ease, Flesch-Kincaid grade), as the screens show\n"
               "             under the passage. Without it (and without -o), the passage after the actions\n"
               "             is printed as plain text.\n"
               "  --list-bank  (comprehension) print the question bank, numbered from 1, and stop:\n"
               "             the questions of the passage's own \".que\" file first when --in names an\n"
               "             RTF passage with one beside it (story.rtf: story.que), then the general\n"
               "             questions of the application folder.\n"
               "  Exit status: 0 when every action ran (a message that only informs, such as the\n"
               "  click hint or words not found among others that were, is printed and the run\n"
               "  goes on), 1 when the input cannot be read or a worksheet file cannot be written\n"
               "  (the reason on standard error), 2 on wrong usage (an unknown option, an entry\n"
               "  outside a list, an INDEX outside the bank, an action of another kind, a refused\n"
               "  -o name), 3 when the rules refused an action (\"Oops! ...\", \"There are only 10\n"
               "  words left ...\", no word to blank found, or an action that could change nothing):\n"
               "  its message goes to standard error and nothing is written or printed.\n\n"
               "examples:\n"
               "  quillora-cli cloze --in story.rtf --seed 7 --blank-every 5th -o \"Story cloze\"\n"
               "  quillora-cli cloze --in story.rtf --blank-words \"habitat, food chain\" --number-blanks\n"
               "               --even-blanks --word-bank -o story-cloze.odt\n"
               "  quillora-cli proofreading --in story.rtf --misspell-random 5 --remove-capitals -o story-proof.rtf\n"
               "  quillora-cli comprehension --in story.rtf --list-bank\n"
               "  quillora-cli comprehension --in story.rtf --bank-question 2 --question \"Who is the hero?\" -o "
               "story-questions\n\n",
               to);
    for (int kind : {Cloze, Proofreading, Comprehension}) {
        printKindUsage(to, kind);
        std::fputc('\n', to);
    }
}

} // namespace cli
