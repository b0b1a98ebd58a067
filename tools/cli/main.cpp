#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {
const char* const kUsage =
    "usage: quillora-cli COMMAND ...\n"
    "Runs Quillora's document and passage rules without a screen.\n";
}

int main(int argc, char* argv[])
{
    // The rich-text documents need a GUI application (fonts); no window is ever shown.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
}
