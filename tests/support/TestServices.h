#pragma once

#include "support/ScriptedServices.h"

// Scripted services installed for the lifetime of the object. A box or dialog that the script
// did not expect fails the running test: a GoogleTest failure, or a Qt Test failure in screen
// tests (call from the test function itself, as QVERIFY does).
class TestServices {
public:
    enum class Framework { GoogleTest, QtTest };
    explicit TestServices(Framework framework = Framework::GoogleTest);

    ScriptedServices* operator->() { return &services_; }
    ScriptedServices& operator*() { return services_; }

    // Failures recorded by a Qt Test run (QTest cannot fail from inside a nested event loop).
    const QStringList& unexpected() const { return unexpected_; }

private:
    QStringList unexpected_;
    ScriptedServices services_;
};
