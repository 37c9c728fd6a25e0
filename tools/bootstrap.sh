#!/usr/bin/env bash
# Sets up Quillery on a Debian 12 machine.
#   bash tools/bootstrap.sh run    install what is missing, build the program, start it
#   bash tools/bootstrap.sh test   install what is missing, build (the benchmarks too, which
#                                  are compiled but not run), run every test, then a sanitizer
#                                  build with its tests and a short fuzz run, leaks checked;
#                                  first it checks every C++ file against .clang-format
# Exits non-zero on any failure.
set -euo pipefail

mode=${1:-}
case "$mode" in
  run|test) ;;
  *) echo "usage: bash tools/bootstrap.sh run|test" >&2; exit 2 ;;
esac

cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

packages=(cmake make g++ qt6-base-dev qt6-qpa-plugins fonts-dejavu-core)
if [ "$mode" = test ]; then
  packages+=(clang libclang-rt-14-dev clang-format-14 libbenchmark-dev libx11-dev)
  # The script reader is judged by bash and by Wine's cmd with a Windows stub renderer.
  packages+=(wine wine64 gcc-mingw-w64-x86-64-win32)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

benchmarks=OFF
if [ "$mode" = test ]; then
  benchmarks=ON
  # Every C++ file as .clang-format lays it out; a file that differs is named.
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
  echo "format: every C++ file is laid out as .clang-format says"
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLERY_WERROR=ON -DQUILLERY_BENCHMARKS=$benchmarks

if [ "$mode" = run ]; then
  # The program alone: the tests and tools are built by the test command.
  cmake --build build -j "$jobs" --target quillery
  exec ./build/quillery
fi
cmake --build build -j "$jobs"

export QT_QPA_PLATFORM=offscreen
# The interpreter test must run here, not skip; the sanitizer run below leaves
# it out (label "interpreters"): it judges the reader, not memory use.
QUILLERY_REQUIRE_INTERPRETERS=1 ctest --test-dir build --output-on-failure -j "$jobs"

# Second build with clang, AddressSanitizer and UndefinedBehaviorSanitizer: the
# fuzz target (the script reader, and the writer-reader round trip) for one
# minute, then the same tests again. LeakSanitizer runs in both; tools/lsan.supp
# names what Qt and fontconfig keep until the process ends on purpose.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug \
  -DQUILLERY_SANITIZE=ON -DQUILLERY_FUZZ=ON
cmake --build build-sanitize -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
corpus=build-sanitize/fuzz-corpus
mkdir -p "$corpus"
./build-sanitize/fuzz/make_reader_seeds "$corpus"
./build-sanitize/fuzz/fuzz_script_reader \
  -max_total_time=60 -max_len=65536 -timeout=10 -rss_limit_mb=4096 "$corpus" 2>build-sanitize/fuzz.log \
  || { tail -n 60 build-sanitize/fuzz.log; exit 1; }
tail -n 1 build-sanitize/fuzz.log
echo "fuzz: script reader and round trip ran 60 s without a finding"

UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --label-exclude interpreters
