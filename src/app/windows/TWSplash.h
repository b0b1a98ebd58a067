#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

// The splash picture, centred on the screen. It ends on whichever comes first: 5000 ms, a
// mouse click on it, or a key press that gives a character.
class TWSplash : public QWidget {
    Q_OBJECT
public:
    explicit TWSplash(QWidget* parent = nullptr);

    static constexpr int kShowMilliseconds = 5000;

Q_SIGNALS:
    // Emitted once; the navigator then shows the main menu and closes the splash windows.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void end();

    QPixmap picture_;
    QTimer* showTimer_;
    bool ended_ = false;
};
