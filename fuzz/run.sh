#!/usr/bin/env bash
# Fuzzes the TrueType readers (ReadFontOS2Info, ReadFontNameInfo) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   fuzz/run.sh [build-dir] [seconds]
#
# build-dir: the clang build folder, configured here with -DTOLVEX_FUZZ=ON (default: build-fuzz
# in the repository); seconds: how long to fuzz (default 60). The corpus is made afresh on each
# run from the unit tests' own fixture fonts (tests/font/fontfixtures.cpp), written out by the
# font_corpus tool. Exits non-zero on any finding; the input that caused it is kept in
# <build-dir>/fuzz/artifacts/. Sanitizer options in the caller's ASAN_OPTIONS come after this
# script's own and win (tools/test turns leak checks off this way where they cannot work).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$repo/build-fuzz}
seconds=${2:-60}

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOLVEX_FUZZ=ON
cmake --build "$build" -j"$(nproc)" --target font_fuzzer font_corpus

corpus=$build/fuzz/corpus
artifacts=$build/fuzz/artifacts
rm -rf "$corpus"
mkdir -p "$artifacts"
"$build/fuzz/font_corpus" "$corpus"

export ASAN_OPTIONS="abort_on_error=1:halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
"$build/fuzz/font_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"
