#!/usr/bin/env bash
# Sets up, builds and runs every test. Exits non-zero on any failure.
#  1. the Debian packages the build and the tests need (scripts/setup.sh),
#  2. the thread tests under ThreadSanitizer (clang),
#  3. coverage-guided fuzzing of the receive path for a fixed number of runs (clang, libFuzzer),
#  4. the Debian package, built from a release install and checked (scripts/package.sh),
#  5. the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer (last, so its
#     summary closes the output).
# Each stage prints how long it took; the times are repeated at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
timings=$(mktemp)
trap 'rm -f "$timings"' EXIT

# stage NAME COMMAND...: runs COMMAND and prints the time it took.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== stage $name"
  if ! "$@"; then
    echo "== stage $name FAILED after $((SECONDS - start)) s" >&2
    return 1
  fi
  printf '%-12s %5d s\n' "$name" $((SECONDS - start)) | tee -a "$timings"
}

stage setup bash scripts/setup.sh

# Reports must name their functions and lines: without a symbolizer a
# sanitizer prints bare addresses and its suppressions cannot match.
symbolizer=$(command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] || { echo "llvm-symbolizer is missing (package llvm): sanitizer reports would have no symbols" >&2; exit 1; }
export ASAN_SYMBOLIZER_PATH=$symbolizer
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:external_symbolizer_path=$symbolizer"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# No compiler cache: on a cold run it only adds work (a source compiled with a
# precompiled header makes it hash the whole header), and the trees stay in the
# checkout, so a second run rebuilds only what changed.

thread_tests() {
  cmake -S . -B build-tsan -G Ninja -DVARNEL_TSAN=ON -DCMAKE_CXX_COMPILER=clang++ > /dev/null
  cmake --build build-tsan -j "$jobs" --target driver_thread_stress_test logos_worker_thread_test
  (cd build-tsan && ctest --output-on-failure -R '^(driver_thread_stress_test|logos_worker_thread_test)$')
}
stage tsan thread_tests

fuzzing() {
  cmake -S . -B build-fuzz -G Ninja -DVARNEL_FUZZ=ON -DVARNEL_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ \
    > /dev/null
  cmake --build build-fuzz -j "$jobs" --target receive_path_fuzz
  mkdir -p build-fuzz/corpus
  ./build-fuzz/bin/receive_path_fuzz -seed=1 -runs=60000 build-fuzz/corpus
  echo "receive path fuzzing: 60000 runs clean"
}
stage fuzz fuzzing

# The installable program: the Debian package and its checks.
stage package bash scripts/package.sh

suite_build() {
  cmake -S . -B build-test -G Ninja -DVARNEL_SANITIZE=ON -DVARNEL_WERROR=ON -DVARNEL_UNITY=ON > /dev/null
  cmake --build build-test -j "$jobs"
}
stage suite-build suite_build

# Most tests spend their time waiting on a simulated device, a timer or a
# socket, not on a core: three at a time per core keep the cores busy.
suite_run() {
  (cd build-test && ctest --output-on-failure -j "$((jobs * 3))")
}
status=0
stage suite-run suite_run || status=$?

echo "== stage times"
cat "$timings"
printf '%-12s %5d s\n' total "$SECONDS"
exit "$status"
