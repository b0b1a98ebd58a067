#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <system_error>

// Every file the program writes goes through here: the bytes are written whole to a temporary
// file beside the target, every write checked and the file flushed to the disk, and only then
// renamed into place. On any failure (a full disk among them) the file that was there stays byte
// for byte as it was and the temporary file is removed.

// Whose choice a file's place is.
enum class FilePlace {
    // A file the user named (a save dialog, a command line). A symbolic link is followed and the
    // file it leads to replaced. A pipe or a device (such as /dev/stdout) cannot be replaced by a
    // renamed file without destroying it: it takes the bytes straight.
    Chosen,
    // A file whose place the program fixes itself (the settings file, the hand-off file).
    // Whatever stands there (a symbolic link, a pipe) is replaced by a regular file and never
    // written through; a missing folder on the way is made.
    Fixed,
};

// One file written atomically, in two steps, so that several files can be written in full before
// any of them takes the place of the old one: write() leaves the bytes complete in the temporary
// file, commit() renames it into place. A file destroyed before its commit removes its temporary
// file and leaves the old file as it was.
class AtomicFile {
public:
    explicit AtomicFile(QString path, FilePlace place = FilePlace::Chosen);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Writes all of bytes and flushes them to the disk. False with errorString() on failure.
    bool write(const QByteArray& bytes);
    // Puts the written file in the target's place. False with errorString() on failure.
    bool commit();
    // Why the last step failed: the system's reason, or for a full disk "There is not enough
    // space on the disk to save NAME."
    QString errorString() const { return error_; }

private:
    bool fail(const QString& reason, bool diskFull = false);
    bool failWith(std::error_code code);
    bool writeStraight(const QByteArray& bytes);

    QString path_;   // as given
    QString target_; // the file replaced: path_, or where a chosen link leads
    QString temporary_;
    FilePlace place_;
    bool straight_ = false; // a pipe or device: written in place, nothing to commit
    bool written_ = false;
    QString error_;
};

// write() and commit() of one file. False with the reason in *error on failure.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                         FilePlace place = FilePlace::Chosen);

namespace atomicfile {

// The steps of a write, for tests that make one of them fail as a full or broken disk would.
enum class Step { Create, Write, Sync, Close, Rename };
// Asked before each step (Write before each piece of the bytes); an error it returns fails the
// step as the system's own would. Empty (the default) in every real run.
using Fault = std::function<std::error_code(Step)>;
void setFault(Fault fault);

} // namespace atomicfile
