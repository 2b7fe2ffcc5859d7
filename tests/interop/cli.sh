#!/usr/bin/env bash
# zv-ics as a user runs it: help and version, what it prints, and bad input
# refused with a message and exit status 1, Plan.txt untouched.
# Usage: cli.sh <zv-ics>
set -euo pipefail
zv=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=Asia/Tokyo LC_ALL=C.UTF-8 HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/base"
fail() { echo "FAIL: $*" >&2; exit 1; }
# Runs the rest of the line, expecting exit status $1.
expect_status() {
  local want=$1 got=0
  shift
  "$@" >"$work/out" 2>"$work/err" || got=$?
  [[ $got -eq $want ]] || fail "$* exited $got, not $want: $(cat "$work/err")"
}

expect_status 0 "$zv" --help
grep -q 'zv-ics import' "$work/out" || fail "--help names no import"
expect_status 0 "$zv" --version
grep -qx 'zv-ics [0-9.]*' "$work/out" || fail "--version: $(cat "$work/out")"
expect_status 2 "$zv"
expect_status 2 "$zv" sync
expect_status 2 "$zv" import
expect_status 2 "$zv" export --from 2027-02-30
expect_status 2 "$zv" export --today 2027-01-01

calendar() {
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Hand//EN\r\n'
  printf 'BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:会議\r\nEND:VEVENT\r\n'
  printf 'BEGIN:VTODO\r\nUID:b\r\nSUMMARY:買い物\r\nEND:VTODO\r\n'
  printf 'END:VCALENDAR\r\n'
}
calendar >"$work/good.ics"
cd "$work/base"
expect_status 0 "$zv" import --today 2027-01-01 - <"$work/good.ics"
grep -q '予定 1 件から 1 行を読み込みました。' "$work/out" || fail "report: $(cat "$work/out")"
grep -q '読み込まなかったもの: ToDo 1 件' "$work/out" || fail "report: $(cat "$work/out")"
[[ $(iconv -f cp932 -t utf-8 Plan.txt) == $'46392:0:会議:\r' ]] || fail "Plan.txt: $(cat -A Plan.txt)"
cp Plan.txt "$work/before.txt"
before=$(stat -c '%i %Y %s' Plan.txt)

expect_status 0 "$zv" import -d "$work/base" --today 2027-01-01 "$work/good.ics"
grep -q 'すでにある 1 行は加えていません。' "$work/out" || fail "second import: $(cat "$work/out")"

head -c 90 "$work/good.ics" >"$work/truncated.ics"
head -c 1000000 /dev/urandom >"$work/garbage.ics"
for broken in truncated.ics garbage.ics missing.ics; do
  expect_status 1 "$zv" import --today 2027-01-01 "$work/good.ics" "$work/$broken"
  grep -q "^zv-ics: .*$broken" "$work/err" || fail "$broken: $(cat "$work/err")"
  [[ $(stat -c '%i %Y %s' Plan.txt) == "$before" ]] || fail "$broken touched Plan.txt"
  cmp -s Plan.txt "$work/before.txt" || fail "$broken changed Plan.txt"
done
[[ $(ls -A) == Plan.txt ]] || fail "left behind: $(ls -A)"

expect_status 0 "$zv" export -o "$work/out.ics"
grep -q '予定 1 件を書き出しました。' "$work/err" || fail "export report: $(cat "$work/err")"
grep -q '^SUMMARY:会議' "$work/out.ics" || fail "export: $(cat "$work/out.ics")"
expect_status 1 "$zv" export -o "$work/no/such/folder/out.ics"
echo "cli: all as expected"
