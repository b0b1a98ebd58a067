#include "Commands.h"

#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cli {

namespace {

// Later subcommands go into this table.
const Command kCommands[] = {
    {"text", "text FILE        print the plain text of an RTF file", &text},
    {"convert", "convert IN OUT   read an RTF file and write it again with Quillora's writer", &convert},
    {"cloze", "cloze ...        blank words of a passage as the CLOZE screen does", &cloze},
    {"proofreading", "proofreading ... plant errors in a passage as the proofreading screen does", &proofreading},
    {"comprehension", "comprehension ... choose questions for a passage as the comprehension screen does",
     &comprehension},
};

void printUsage(std::FILE* to)
{
    std::fputs("usage: quillora-cli COMMAND ...\n"
               "       quillora-cli --help | -h | --version\n"
               "Runs Quillora's document and passage rules without a screen.\n\ncommands:\n",
               to);
    for (const Command& c : kCommands)
        std::fprintf(to, "  quillora-cli %s\n", c.usage);
}

void printHelp()
{
    printUsage(stdout);
    printPrepareHelp(stdout);
}

// Qt's own notes (a missing runtime folder, font substitutions) are not the tool's output:
// stderr carries only the one-line messages below.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "quillora-cli: %s\n", message.toLocal8Bit().constData());
}

// One run of the tool works on a few large strings and documents that are made and dropped
// again: memory it frees is kept for the next of them rather than handed back to the system
// and faulted in afresh (it all goes back when the run ends).
void keepFreedMemory()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}

} // namespace

int usageError(const char* usage)
{
    std::fprintf(stderr, "usage: quillora-cli %s\n", usage);
    return 2;
}

void fail(const QString& message) { std::fprintf(stderr, "quillora-cli: %s\n", message.toLocal8Bit().constData()); }

void exitNow(int status)
{
    // Output that did not reach its file (a full disk under a redirection) is a failed run, not
    // a finished one.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && status == 0) {
        std::fprintf(stderr, "quillora-cli: the standard output could not be written: %s\n", std::strerror(errno));
        status = 1;
    }
    std::fflush(stderr);
    std::_Exit(status);
}

} // namespace cli

int main(int argc, char* argv[])
{
    cli::keepFreedMemory();
    // The rich-text documents need a GUI application (fonts); no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(cli::quietQt);
    QGuiApplication app(argc, argv);
    // The program's name, not the tool's: an installed copy keeps its settings in the user's data
    // folder, which is named after it, and the tool must read the same file.
    QGuiApplication::setApplicationName(QStringLiteral("Quillora"));
    const QStringList args = QGuiApplication::arguments().mid(1);
    const QString name = args.value(0);
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        cli::printHelp();
        return 0;
    }
    if (name == QLatin1String("--version")) {
        std::fputs("quillora-cli " QUILLORA_VERSION "\n", stdout);
        return 0;
    }
    for (const cli::Command& c : cli::kCommands) {
        if (name == QLatin1String(c.name))
            return c.run(args.mid(1));
    }
    if (!name.isEmpty())
        std::fprintf(stderr, "quillora-cli: unknown command '%s'\n", name.toLocal8Bit().constData());
    cli::printUsage(stderr);
    return 2;
}
