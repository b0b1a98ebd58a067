#include "app/windows/AboutForm.h"
#include "app/windows/WizBack.h"
#include "navigator/Navigator.h"
#include "support/ScreenFlow.h"
#include "wizard/windows/LessonForm.h"
#include "worksheet/windows/AddPic.h"
#include "worksheet/windows/AutoClipWin.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <utility>

// What a screen reader hears: every control of every screen has a name of its own, one that is
// not just its value ("10th") and that no other control of the screen shares ("Go!" four times).
namespace {

bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface* control)
{
    const QObject* object = control->object();
    return QStringLiteral("%1 (%2)").arg(object ? object->objectName() : QString(),
                                         object ? QString::fromLatin1(object->metaObject()->className()) : QString());
}

// The name a control is heard by. Qt on X11 reports a combo box's entry as its name, and a
// screen reader there takes the name from the label that names the box; other systems read the
// box's accessible name. Either must say what the box is for.
QString nameOf(QAccessibleInterface* control)
{
    if (control->role() != QAccessible::ComboBox)
        return control->text(QAccessible::Name).trimmed();
    if (const auto* widget = qobject_cast<const QWidget*>(control->object());
        widget && !widget->accessibleName().isEmpty())
        return widget->accessibleName();
    const auto labels = control->relations(QAccessible::Label);
    return labels.isEmpty() ? control->text(QAccessible::Value).trimmed()
                            : labels.constFirst().first->text(QAccessible::Name).trimmed();
}

// The visible controls under `node`, by name; what a control holds (a list's entries, a
// combo box's pop-up) is its own and not walked.
void collect(QAccessibleInterface* node, QMultiMap<QString, QString>& named, QStringList& problems)
{
    if (!node || !node->isValid() || node->state().invisible)
        return;
    if (isControl(node->role())) {
        const QString name = nameOf(node);
        const QString value = node->text(QAccessible::Value).trimmed();
        if (name.isEmpty())
            problems << QStringLiteral("no name: ") + describe(node);
        else if (node->role() == QAccessible::ComboBox && name == value)
            problems << QStringLiteral("named only by its value \"%1\": ").arg(name) + describe(node);
        else
            named.insert(name, describe(node));
        return;
    }
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), named, problems);
}

// The problems of a window: unnamed controls, and names that two controls share.
QStringList problemsOf(QWidget* window)
{
    QStringList problems;
    if (!window)
        return {QStringLiteral("no window")};
    QMultiMap<QString, QString> named;
    collect(QAccessible::queryAccessibleInterface(window), named, problems);
    for (const QString& name : named.uniqueKeys()) {
        if (named.count(name) > 1)
            problems << QStringLiteral("\"%1\" names %2").arg(name, QStringList(named.values(name)).join(u", "));
    }
    if (named.isEmpty())
        problems << QStringLiteral("no named control at all");
    return problems;
}

// Where text would not read in a dark desktop theme: a label or box that draws in the theme's
// text colour on a colour of the program's own too close to it. (A colour the program chose for
// both, as a design's yellow on its picture, is the design's.)
QStringList unreadableText(QWidget* window)
{
    QStringList problems;
    const auto behind = [](const QWidget* w) {
        for (const QWidget* at = w; at; at = at->parentWidget()) {
            if (at->autoFillBackground() || at->isWindow())
                return at->palette().color(at->backgroundRole());
        }
        return w->palette().color(QPalette::Window);
    };
    const auto tooClose = [](const QColor& a, const QColor& b) { return qAbs(qGray(a.rgb()) - qGray(b.rgb())) < 90; };
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const QColor text = label->palette().color(label->foregroundRole());
        if (text == QApplication::palette().color(QPalette::WindowText) && tooClose(text, behind(label)))
            problems << QStringLiteral("label %1 \"%2\"").arg(label->objectName(), label->text().left(30));
    }
    for (QTextEdit* box : window->findChildren<QTextEdit*>()) {
        if (box->isVisible() && tooClose(box->palette().color(QPalette::Text), box->palette().color(QPalette::Base)))
            problems << QStringLiteral("box %1").arg(box->objectName());
    }
    return problems;
}

} // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FlowFixture> fixture;

    using Check = QStringList (*)(QWidget*);

    static void check(QWidget* window, const char* what, Check problemsIn)
    {
        QVERIFY2(window, what);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QStringList problems = problemsIn(window);
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1:\n  ").arg(QLatin1String(what))
                                                + problems.join(QStringLiteral("\n  "))));
    }

    // A dark desktop theme: light text on dark windows.
    static QPalette darkTheme(QPalette palette)
    {
        for (auto [role, color] : {std::pair{QPalette::Window, QColor(35, 35, 38)},
                                   {QPalette::WindowText, QColor(235, 235, 235)},
                                   {QPalette::Base, QColor(25, 25, 28)},
                                   {QPalette::Text, QColor(235, 235, 235)},
                                   {QPalette::Button, QColor(50, 50, 55)},
                                   {QPalette::ButtonText, QColor(235, 235, 235)}})
            palette.setColor(role, color);
        return palette;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<FlowFixture>();
        QVERIFY(fixture->folder.ready());
        QAccessible::setActive(true);
        lightTheme_ = QApplication::palette();
    }
    void cleanup()
    {
        QApplication::setPalette(lightTheme_);
        fixture.reset();
    }

    // Names: every control has one of its own. Dark theme: every text still reads.
    void mainMenuPassageSourceAndSmallWindows_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("names") << false;
        QTest::newRow("dark theme") << true;
    }
    void mainMenuPassageSourceAndSmallWindows()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkTheme(lightTheme_));
        const Check problemsIn = dark ? &unreadableText : &problemsOf;
        TestServices s(TestServices::Framework::QtTest);
        s->setLenient(true);
        Navigator nav;
        nav.showMainMenu();
        check(nav.mainMenu(), "main menu", problemsIn);
        nav.showAbout();
        check(nav.aboutBox(), "about box", problemsIn);
        nav.showAutoClipArtOptions();
        check(nav.clipArtOptions(), "automatic clip-art options", problemsIn);
        appState().WorksheetKind = SheetKind::Cloze;
        nav.startWizard();
        check(nav.passageSource(), "passage source", problemsIn);
        delete nav.passageSource();
        delete nav.wizardBackdrop();
        delete nav.clipArtOptions();
        delete nav.aboutBox();
        delete nav.mainMenu();
    }

    void preparationScreensEditorAndPicturePicker_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true}) {
            const char* check = dark ? "dark theme" : "names";
            QTest::addRow("CLOZE, %s", check) << 1 << dark;
            QTest::addRow("proofreading, %s", check) << 2 << dark;
            QTest::addRow("comprehension, %s", check) << 3 << dark;
        }
    }
    void preparationScreensEditorAndPicturePicker()
    {
        QFETCH(int, kind);
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkTheme(lightTheme_));
        const Check problemsIn = dark ? &unreadableText : &problemsOf;
        TestServices s(TestServices::Framework::QtTest);
        s->setLenient(true);
        Navigator nav;
        QPointer<PreparationScreen> screen = openPreparationScreen(
            nav, s, SheetKind(kind), QStringLiteral("Whales sing to each other. They travel far."));
        QVERIFY(screen);
        check(screen, "preparation screen", problemsIn);
        if (kind == 3) {
            // The question panel's other controls, shown while a question is picked or written.
            click(screen, "cmdBankChoice");
            QVERIFY(screen->findChild<QWidget*>(QStringLiteral("List1"))->isVisible());
            check(screen, "comprehension screen, picking a question", problemsIn);
            click(screen, "cmdCancelBank");
            click(screen, "cmdOwnQuestion");
            QVERIFY(screen->findChild<QWidget*>(QStringLiteral("Text1"))->isVisible());
            check(screen, "comprehension screen, writing a question", problemsIn);
            click(screen, "cmdCancelOwn");
        }
        click(screen, "cmdHelp");
        QTest::qWait(50);
        auto* directions = screen->findChild<LessonForm*>();
        QVERIFY2(directions, "Help! shows the directions");
        check(directions, "directions", problemsIn);
        s->answer(Services::Answer::Yes);
        click(screen, "cmdMake");
        QPointer<QuizForm> editor = nav.editor();
        QVERIFY(editor);
        check(editor, "editor", problemsIn);
        editor->showAnswerKey();
        check(editor, "editor, answer key on display", problemsIn);
        editor->showWorksheet();
        if (kind == 1) {
            nav.showPicturePicker();
            check(nav.picturePicker(), "picture picker", problemsIn);
        }
        s->answer(Services::Answer::Discard);
        delete editor.data();
        delete nav.mainMenu();
    }

private:
    QPalette lightTheme_;
};

QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names_test.moc"
