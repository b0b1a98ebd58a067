#include "platform/Progress.h"

#include "platform/Services.h"

#include <algorithm>

namespace {

// The work reported now, innermost first.
Progress* innermost = nullptr;

} // namespace

Progress::Progress(const QString& what, Cancel cancel)
    : outer_(innermost)
{
    innermost = this;
    if (outer_) {
        start_ = outer_->start_ + outer_->width_ * outer_->partStart_;
        width_ = outer_->width_ * (outer_->partEnd_ - outer_->partStart_);
        cancellable_ = outer_->cancellable_;
        cancelled_ = outer_->cancelled();
        return;
    }
    cancellable_ = cancel == Cancel::Allowed;
    services().progressBegun(what, cancellable_);
}

Progress::~Progress()
{
    innermost = outer_;
    if (outer_)
        outer_->cancelled_ = outer_->cancelled_ || cancelled_;
    else
        services().progressEnded();
}

bool Progress::advance(qint64 done, qint64 total)
{
    if (cancelled())
        return false;
    const double own = total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 0.0;
    // Told in thousandths, so that a million small steps do not make a million calls.
    const int thousandths = int((start_ + width_ * own) * 1000);
    if (thousandths == shown_)
        return true;
    shown_ = thousandths;
    if (services().progressMoved(thousandths / 1000.0) && cancellable_)
        cancelled_ = true;
    return !cancelled_;
}

void Progress::part(double from, double to)
{
    partStart_ = std::clamp(from, 0.0, 1.0);
    partEnd_ = std::clamp(to, partStart_, 1.0);
}

bool Progress::cancelled() const { return cancelled_ || (outer_ && outer_->cancelled()); }

bool Progress::reporting() { return innermost != nullptr; }
