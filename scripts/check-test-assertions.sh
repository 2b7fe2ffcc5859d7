#!/usr/bin/env bash
# Refuses QTest's assertion macros (QTRY_*, QCOMPARE, QVERIFY, QFAIL) in the
# GoogleTest programs: on failure they return from the test quietly, which
# GoogleTest counts as a pass, and the checks after them never run. Window
# tests wait with tests/support/WaitUntil.h and check with EXPECT_/ASSERT_.
# make test runs it; it names each file and line it refuses.
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard -- 'tests/*.cpp' 'tests/*.h')
else
  mapfile -t files < <(find tests -name '*.cpp' -o -name '*.h' | sort)
fi
status=0
for f in "${files[@]}"; do
  [[ -f $f ]] || continue
  grep -q -E '^[[:space:]]*(TEST|TEST_F|TEST_P)[(]|gtest/gtest[.]h' "$f" || continue
  if grep -n -E '\b(QTRY_[A-Z_]+|QCOMPARE|QVERIFY2?|QVERIFY_THROWS_EXCEPTION|QFAIL)[[:space:]]*[(]' "$f"; then
    echo "$f: QTest assertion macros in a GoogleTest program (use EXPECT_/ASSERT_ with WaitUntil)" >&2
    status=1
  fi
done
exit $status
