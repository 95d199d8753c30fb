#pragma once

// Included into every test ahead of its own code. CI runs the suite on two
// cores that other work shares, where a page that loads in half a second
// here can take six: Qt's default of 5 s for a QTRY_ check failed there.
// Each check still ends as soon as what it waits for holds.
#include <QtTest/qtestcase.h>

#ifndef KESTROVA_TEST_WAIT_MS
#define KESTROVA_TEST_WAIT_MS 30000
#endif

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), KESTROVA_TEST_WAIT_MS)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), KESTROVA_TEST_WAIT_MS)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, KESTROVA_TEST_WAIT_MS)
