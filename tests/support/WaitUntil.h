#pragma once
// Waits for a window's state while its event loop runs, for GoogleTest
// programs: the result goes to EXPECT_TRUE/ASSERT_TRUE. (QTest's QTRY_
// macros return quietly on failure, which GoogleTest counts as a pass.)
// Qt Test's; only window tests include it.

#include <QTest>

#include <functional>

namespace zv::test {

inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

}  // namespace zv::test
