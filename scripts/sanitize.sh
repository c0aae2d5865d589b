#!/usr/bin/env bash
# The unit and database tests built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the settings-file reader fuzzed for about a
# minute (libFuzzer) from the seed corpus in fuzz/corpus. Into build-asan/.
# Run by scripts/test.sh after the servers are up (PDV_TEST_FBDIR set);
# PDV_FUZZ_SECONDS changes the fuzzing time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DPDV_FUZZ=ON >/dev/null

# The unit tests, and the database tests that need no display.
cd build-asan
mapfile -t targets < <(ctest -N -L 'unit|db' -LE gui | sed -n 's/^ *Test *#[0-9]*: \(tst_[a-z_0-9]*\)$/\1/p')
cmake --build . -j"$(nproc)" --target pdvconfig pdvholdfsync fuzz_settings_file "${targets[@]}"

# Qt and the Firebird client keep some memory for the life of the process on
# purpose; leaks are not what this run looks for. Everything else aborts.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The test programs only: the layers and the manual are the plain build's to prove.
ctest --output-on-failure -L 'unit|db' -LE gui -R '^tst_'

# The fuzzer writes what it finds into the working copy of the corpus; the
# seeds themselves stay as committed.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$root"/fuzz/corpus/* "$corpus"/
./fuzz/fuzz_settings_file -max_total_time="${PDV_FUZZ_SECONDS:-60}" -max_len=65536 -timeout=10 \
  -artifact_prefix="$root/build-asan/fuzz-" "$corpus"
echo "fuzz_settings_file: nenhuma falha em ${PDV_FUZZ_SECONDS:-60} s"
