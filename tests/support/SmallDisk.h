#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A small file system of its own (a tmpfs of a few kilobytes), for what a full disk does to a
// save. Mounting one needs the superuser on Linux; elsewhere, or where the system refuses,
// ready() is false and why() says so, and the test skips itself.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 64)
    {
#ifdef Q_OS_LINUX
        if (!dir_.isValid()) {
            why_ = QStringLiteral("no temporary folder to mount on");
            return;
        }
        QProcess mount;
        mount.setProcessChannelMode(QProcess::MergedChannels);
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k,mode=0777").arg(kilobytes),
                                              QStringLiteral("quillora-test"), dir_.path()});
        if (!mount.waitForFinished(30000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            why_ = QStringLiteral("a small tmpfs cannot be mounted here (the superuser may mount one): ")
                   + QString::fromLocal8Bit(mount.readAll()).trimmed();
            return;
        }
        mounted_ = true;
#else
        Q_UNUSED(kilobytes);
        why_ = QStringLiteral("a small file system is only mounted on Linux");
#endif
    }

    ~SmallDisk()
    {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir_.path()});
    }

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ready() const { return mounted_; }
    QString why() const { return why_; }
    QString path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    QString root() const { return dir_.path(); }

    // Fills what is left of the disk with a file of its own, to the last byte it takes.
    bool fill() const
    {
        QFile filler(path(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {}
        while (filler.write(block.left(1)) == 1) {}
        return true;
    }

    // The names on the disk, the filler's left out.
    QStringList names() const
    {
        QStringList all =
            QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        all.removeAll(QStringLiteral(".filler"));
        return all;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};
