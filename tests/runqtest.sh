#!/usr/bin/env bash
# Runs one Qt Test program for CTest. Qt Test exits with 0 when some functions were skipped and
# none failed; this turns that case into 77, which CTest reports as "Skipped", and keeps every
# failure a failure.
#
#   runqtest.sh <test program> [arguments...]
set -u

log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT

# The plain-text report goes to the output and, to be read here, to the log. Qt Test would end a
# log file's name at its first comma, and the temporary folder's path may hold one.
"$@" -o -,txt | tee "$log"
status=${PIPESTATUS[0]}
if ((status != 0)); then
    # A count of 77 failures must not read as a skip.
    exit $((status == 77 ? 1 : status))
fi

totals=$(grep -E '^Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped, [0-9]+ blacklisted' "$log")
if [[ -z $totals ]]; then
    echo "runqtest.sh: $1 ended without its Qt Test totals" >&2
    exit 1
fi
if [[ $totals =~ ([0-9]+)\ skipped,\ ([0-9]+)\ blacklisted ]] &&
    ((BASH_REMATCH[1] + BASH_REMATCH[2] > 0)); then
    exit 77
fi
exit 0
