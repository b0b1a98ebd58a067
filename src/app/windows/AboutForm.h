#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The about box: product name, version and a link to the maker's web site. Modeless; it
// closes itself on "OK" and as soon as another window of the program becomes active, but not
// when the user switches to another application or for the boxes it shows itself.
class AboutForm : public QWidget {
    Q_OBJECT
public:
    explicit AboutForm(QWidget* parent = nullptr);

    // The controls carry the object names of the design: "Picture1", "lblProduct", "lblInvite",
    // "lblWebSite", "cmdOK", "lblVersion".

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();

    QLabel* picture_;
    QLabel* productLabel_;
    QLabel* inviteLabel_;
    QLabel* webSiteLabel_;
    QPushButton* okButton_;
    QLabel* versionLabel_;
};
