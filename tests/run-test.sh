#!/usr/bin/env bash
# Runs one test program for CTest. A program that passes but skipped cases (a missing tool, no
# corpus) exits 77, which CTest reports as skipped; its output names what was skipped.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -q '^SKIP   :' "$log"; then
  echo "skipped: $(grep -c '^SKIP   :' "$log") case(s)"
  exit 77
fi
exit "$status"
