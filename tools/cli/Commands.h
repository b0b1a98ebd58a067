#pragma once

#include <QStringList>

#include <cstdio>

// The subcommands of quillora-cli. Each takes the arguments after its name and returns the
// exit status: 0 success, 1 a file that cannot be read or written, or a save kept waiting by
// another of the same name (message on stderr), 2 wrong usage. main.cpp lists them in its table.
namespace cli {

struct Command {
    const char* name;
    const char* usage; // one line, after "quillora-cli "
    int (*run)(const QStringList& args);
};

int usageError(const char* usage); // prints "usage: quillora-cli USAGE", returns 2
void fail(const QString& message); // one line on stderr
// Flushes standard output and error and ends the process with `status` at once, without
// freeing anything: for the end of a command whose every file is written and closed.
[[noreturn]] void exitNow(int status);

// RtfCommands.cpp
int text(const QStringList& args);    // quillora-cli text FILE
int convert(const QStringList& args); // quillora-cli convert IN OUT

// PrepareCommands.cpp: quillora-cli KIND [--in FILE] [--seed N] [ACTION ...] [--dump]
int cloze(const QStringList& args);
int proofreading(const QStringList& args);
int comprehension(const QStringList& args);
void printPrepareHelp(std::FILE* to); // the options and actions of the three kinds

} // namespace cli
