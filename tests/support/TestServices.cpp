#include "support/TestServices.h"

#include <gtest/gtest.h>

TestServices::TestServices(Framework framework)
    : services_([this, framework](const QString& what) {
        unexpected_ << what;
        if (framework == Framework::GoogleTest)
            ADD_FAILURE() << what.toStdString();
        else
            qWarning("FAIL! %s", qPrintable(what));
    })
{
    services_.install();
}
