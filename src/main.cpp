#include "app/windows/AppPictures.h"
#include "navigator/Navigator.h"
#include "platform/Services.h"
#include "platform/windows/QtServices.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void nameProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quillora"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.01"));
}

// The command line: at most one saved worksheet to open, as an absolute path (empty: none).
// --help, --version and a wrong command line print their text and end the program here.
QString worksheetToOpen(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Quillora turns a reading passage into a CLOZE, proofreading or comprehension worksheet with its answer key."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A saved worksheet (an RTF file) to open in the editor."),
                                 QStringLiteral("[FILE]"));
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "%s: Only one worksheet can be opened at a time.\n",
                     qPrintable(QCoreApplication::applicationName()));
        std::exit(EXIT_FAILURE);
    }
    return files.isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath();
}

// --help and --version are answered without a window system, so that they work in a terminal
// with no display.
bool asksOnlyForText(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version", "-?"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (asksOnlyForText(argc, argv)) {
        const QCoreApplication app(argc, argv);
        nameProgram();
        worksheetToOpen(app);
        return EXIT_SUCCESS;
    }

    QApplication app(argc, argv);
    nameProgram();
    const QString worksheet = worksheetToOpen(app);
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("quillora"));

    QtServices qtServices;
    setServices(&qtServices);

    Navigator navigator;
    navigator.start(worksheet);
    return QApplication::exec();
}
