#pragma once

#include <QString>

// Tells the user about work that may take more than a moment: what it is doing and how far it has
// got, through services() (the program shows a progress dialog once the work has run for half a
// second). Made on the stack for the length of the work:
//
//     Progress progress(QStringLiteral("Exporting the worksheet as PDF..."), Progress::Cancel::Allowed);
//     for (int page = 0; page < pages; ++page) {
//         if (!progress.advance(page, pages))
//             return false; // cancelled: stop and leave things as they were
//         ...
//
// Work begun while other work is reported is part of it: it moves the outer work's bar over the
// share the outer work gave it (part()), and it stops when the outer work is cancelled. Whether
// the user may cancel is the outermost work's to say.
class Progress {
public:
    enum class Cancel { NotAllowed, Allowed };

    explicit Progress(const QString& what, Cancel cancel = Cancel::NotAllowed);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `done` of `total` steps are done. False once the user has cancelled the work.
    bool advance(qint64 done, qint64 total);
    // The next inner work fills the share [from, to] (fractions of this work) of the bar; all of
    // it unless said otherwise.
    void part(double from, double to);
    // The user cancelled the work this belongs to.
    bool cancelled() const;
    // Some work is being reported now: steps of a long job that is no work of its own (putting a
    // whole text into a document) report themselves only as part of it.
    static bool reporting();

private:
    Progress* outer_;
    double start_ = 0; // this work's share of the outermost bar
    double width_ = 1;
    double partStart_ = 0; // the share an inner work gets, of this work
    double partEnd_ = 1;
    int shown_ = -1; // the last thousandth reported
    bool cancellable_ = false;
    bool cancelled_ = false;
};
