#!/usr/bin/env bash
# Builds the picture load fuzz target (tests/fuzz) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build/fuzz, and runs it on one job for the seconds given (900 when
# none), starting from the seed corpus in tests/fuzz/corpus, its inputs of up to 4 MB from the start, as
# picture files are. What it finds new goes to build/fuzz/corpus, inputs that fail to build/fuzz/findings;
# the last lines give the runs and executions per second.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-900}
"$top/scripts/install-packages.sh"
# clang with its libFuzzer and sanitizer runtimes, which only the fuzz build needs
missing=()
for pkg in clang-14 libclang-rt-14-dev; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
out="$top/build/fuzz"
cmake -S "$top" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQUILLON_FUZZ=ON -DQUILLON_TESTS=OFF -DQUILLON_BENCH=OFF >/dev/null
cmake --build "$out" --target picture_load_fuzz -j "${JOBS:-4}"
mkdir -p "$out/corpus" "$out/findings"
cd "$out"
exec ./tests/fuzz/picture_load_fuzz -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -max_len=4194304 -len_control=0 \
  -print_final_stats=1 -artifact_prefix="$out/findings/" "$out/corpus" "$top/tests/fuzz/corpus"
