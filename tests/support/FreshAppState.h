#pragma once

#include "app/AppState.h"
#include "app/ScreenSize.h"
#include "app/Settings.h"
#include "support/TestAppFolder.h"

#include <QSize>

// The program's state as a screen test starts from it: a zeroed AppState, no settings-file
// failure told yet, and a screen of the given size. The real screen size comes back when the
// object goes.
class FreshAppState {
public:
    explicit FreshAppState(QSize screen = QSize(1024, 768))
    {
        appState() = AppState{};
        settingsfile::resetReportedFailures();
        screensize::setOverride(screen);
    }
    ~FreshAppState() { screensize::setOverride({}); }

    FreshAppState(const FreshAppState&) = delete;
    FreshAppState& operator=(const FreshAppState&) = delete;
};

// What a test of the start-up screens (and of the clip-art windows, which read the same files)
// starts from: a fresh state and an application folder with the delivered pictures and a
// settings file whose welcome was already shown. Check folder.ready() before use.
struct StartUpFixture {
    FreshAppState state;
    TestAppFolder folder{TestAppFolder::kStartUpFiles};
};
