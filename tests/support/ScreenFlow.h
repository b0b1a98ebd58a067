#pragma once

#include "app/AppState.h"
#include "app/windows/Title.h"
#include "navigator/Navigator.h"
#include "support/FreshAppState.h"
#include "support/TestAppFolder.h"
#include "support/TestServices.h"
#include "wizard/windows/PreparationScreen.h"
#include "wizard/windows/Step1.h"
#include "worksheet/windows/QuizForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// What the tests of the screen flow share: they run the real screens through the navigator, as
// the program does.

// Clicks the push button of that object name in the window; the running test fails when the
// window has none.
inline void click(QWidget* window, const char* name)
{
    QPushButton* button = window ? window->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    QVERIFY2(button, name);
    button->click();
}

// A zeroed state and an application folder with everything the screens read: the delivered
// pictures, a settings file whose welcome was already shown, the help documents, the question
// bank and the passages. Check folder.ready() before use.
struct FlowFixture {
    FreshAppState state;
    TestAppFolder folder{TestAppFolder::kStartUpFiles | TestAppFolder::kWizardFiles};
};

// The main menu (opened when there is none), the button of the kind, the clipboard holding the
// passage, "Continue->" and OK: the kind's preparation screen, or nullptr where a step failed.
inline QPointer<PreparationScreen> openPreparationScreen(Navigator& nav, TestServices& s, SheetKind kind,
                                                         const QString& passage)
{
    if (!nav.mainMenu())
        nav.showMainMenu();
    const char* name = kind == SheetKind::Cloze ? "cmdCloze" : kind == SheetKind::Proofreading ? "cmdProof" : "cmdComp";
    QPushButton* button = nav.mainMenu() ? nav.mainMenu()->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    if (!button)
        return nullptr;
    QGuiApplication::clipboard()->setText(passage);
    button->click();
    Step1* step = nav.passageSource();
    if (!step)
        return nullptr;
    step->option(1)->setChecked(true);
    s->answer(Services::Answer::Ok);
    step->findChild<QPushButton*>(QStringLiteral("cmdContinue"))->click();
    return nav.preparationScreen();
}

// The same, then "Make Worksheet->" and Yes: the editor holding the composed worksheet, or
// nullptr where a step failed.
inline QPointer<QuizForm> composeWorksheet(Navigator& nav, TestServices& s, SheetKind kind, const QString& passage)
{
    QPointer<PreparationScreen> screen = openPreparationScreen(nav, s, kind, passage);
    if (!screen)
        return nullptr;
    s->answer(Services::Answer::Yes);
    screen->findChild<QPushButton*>(QStringLiteral("cmdMake"))->click();
    return nav.editor();
}
