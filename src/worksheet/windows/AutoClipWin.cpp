/*
 * Shows the supplied clip-art choices in a list with a preview beside it and stores the one picked
 * for new worksheets. The constructor loads the stored choice into options_, fills the list,
 * selects the stored row and only then connects the signals. From there options_ holds the working
 * choice: a click or a row change writes to it, updatePreview() reads it to draw the picture, and
 * saveChoice() writes it out. Until Save is pressed a change lives in options_ alone, so closing
 * the window drops it.
 */
#include "worksheet/windows/AutoClipWin.h"

#include "app/AppState.h"
#include "app/ScreenSize.h"
#include "app/windows/AppPictures.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/ClosesOnOtherWindow.h"
#include "platform/windows/WidgetStyle.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kExplanation =
    QStringLiteral("These settings control what clipart, if any, is automatically inserted into your worksheets when "
                   "they are generated. You can choose any image from the list below, or choose \"none\" if you do not "
                   "want any clipart automatically added. The option is always available for you to manually insert "
                   "any clipart you want.");

QLabel* yellowLabel(const QString& text, QWidget* parent)
{
    QLabel* label = textLabel(text, timesFont(12), parent);
    fillBackground(label, QColor(255, 255, 0));
    return label;
}

} // namespace

AutoClipWin::AutoClipWin(QWidget* parent)
    : QWidget(parent, Qt::Dialog | kCloseOnlyTitleBar)
    , background_(new QLabel(this))
    , heading_(textLabel(QStringLiteral("Auto ClipArt Options"), timesFont(36, true, true), this))
    , explanation_(textLabel(kExplanation, timesFont(14.25), this))
    , chooseLabel_(yellowLabel(QStringLiteral("Choose One:"), this))
    , clipArtList_(new QListWidget(this))
    , previewLabel_(yellowLabel(QStringLiteral("Preview"), this))
    , preview_(new QLabel(this))
    , cancelButton_(new QPushButton(QStringLiteral("Cancel"), this))
    , saveButton_(new QPushButton(QStringLiteral("Save"), this))
    , closer_(new ClosesOnOtherWindow(this))
    , options_(clipart::ClipArtOptions::load())
{
    // Closing destroys the window, so it must be created with new, and no pointer to it may be
    // used after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("AutoClipWin"));
    setWindowTitle(QStringLiteral("Auto ClipArt Options"));
    setWindowIcon(programIcon());
    // Twips run 1440 to the inch, so this is about 5.4 by 4.8 inches. The size must be fixed
    // before placeControls() and centreOnScreen(), which read rect() and size().
    setFixedSize(twips::size(7770, 6945));

    heading_->setObjectName(QStringLiteral("lblHeading"));
    explanation_->setObjectName(QStringLiteral("lblExplanation"));
    clipArtList_->setObjectName(QStringLiteral("ClipArtList"));
    preview_->setObjectName(QStringLiteral("PreviewPicture"));
    cancelButton_->setObjectName(QStringLiteral("cmdCancel"));
    saveButton_->setObjectName(QStringLiteral("cmdSave"));

    placeControls();
    centreOnScreen();

    showPictureOrHide(background_, QStringLiteral("\\images\\quilloraback2.jpg"));

    // The row number doubles as the entry index given to options_ and picturePathOf(), so the list
    // must keep the order of clipArtEntries().
    for (const clipart::ClipArtEntry& entry : clipart::clipArtEntries())
        clipArtList_->addItem(entry.listEntry);
    // Line 4 names the entry; anything else selects nothing.
    if (options_.selected() >= 0)
        clipArtList_->setCurrentRow(options_.selected());
    // The row was selected before the signals were connected, so the first preview has to be drawn
    // by hand.
    updatePreview();

    // Clicking the row that is already current changes no row, so the click needs its own handler.
    connect(clipArtList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        options_.select(clipArtList_->row(item));
        updatePreview();
    });
    connect(clipArtList_, &QListWidget::currentRowChanged, this, [this](int row) {
        // This covers moves with the keyboard. Row -1 means no current row, and a row already
        // chosen needs no second load of its picture.
        if (row >= 0 && row != options_.selected()) {
            options_.select(row);
            updatePreview();
        }
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(saveButton_, &QPushButton::clicked, this, &AutoClipWin::saveChoice);
}

void AutoClipWin::placeControls()
{
    // Created before its siblings, the background label lies beneath them and can fill the whole
    // window.
    background_->setScaledContents(true);
    background_->setGeometry(rect());

    heading_->setGeometry(twips::rect(240, 90, 7335, 1065));
    heading_->setAlignment(Qt::AlignCenter);
    explanation_->setGeometry(twips::rect(240, 1110, 7335, 2115));
    explanation_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    explanation_->setWordWrap(true);

    chooseLabel_->setGeometry(twips::rect(1170, 3420, 1305, 285));
    clipArtList_->setGeometry(twips::rect(1163, 3690, 1725, 1770));
    clipArtList_->setFont(timesFont(12));
    previewLabel_->setGeometry(twips::rect(4830, 3420, 1305, 285));
    preview_->setGeometry(twips::rect(4830, 3690, 1965, 1845));
    preview_->setScaledContents(true);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setWordWrap(true);
    preview_->setFont(timesFont(12));

    cancelButton_->setFont(timesFont(20.25));
    cancelButton_->setGeometry(twips::rect(863, 6000, 1965, 585));
    saveButton_->setFont(timesFont(20.25));
    saveButton_->setGeometry(twips::rect(4943, 6000, 1965, 585));
}

void AutoClipWin::centreOnScreen() { move(screensize::centredTopLeft(size())); }

void AutoClipWin::updatePreview()
{
    const int selected = options_.selected();
    if (selected < 0)
        return; // nothing selected: the preview stays as it is
    // Cleared before the path is looked up, so that the entry without a picture leaves an empty
    // box and not the previous image.
    preview_->clear();
    const std::optional<QString> path = clipart::picturePathOf(selected);
    if (!path)
        return; // "<No Picture>"
    const picturefile::Picture picture = clipart::loadPictureFile(*path);
    if (picture.isNull())
        preview_->setText(clipart::kPictureNotLoaded);
    else
        preview_->setPixmap(QPixmap::fromImage(picture.image));
}

void AutoClipWin::saveChoice()
{
    QString reason;
    if (options_.save(appState(), &reason)) {
        close();
        return;
    }
    // The choice is not lost: the window stays, so the teacher can try again or cancel.
    closer_->setPaused(true);
    services().message(QStringLiteral("The clip-art choice could not be saved: ") + reason);
    closer_->setPaused(false);
}
