#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
# Tests that draw or measure text need an X display: the whole run goes under xvfb-run; the data
# source tests need the database servers that scripts/test-servers.sh runs around it, and the printing
# tests the private print queue of scripts/test-printer.sh.
# In a git checkout the run then fails if it left a file in the work tree (build/ is ignored): tests
# write into temporary folders only.
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)
in_git=false
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  in_git=true
  before=$(git -C "$top" status --porcelain --untracked-files=all)
fi
scripts/install-packages.sh
scripts/build.sh
cd build
status=0
# The virtual display has no GLX: nothing of the program draws through OpenGL, and with GLX every test
# that starts GTK would load the OpenGL driver (Mesa's, with LLVM) only to choose its visuals, which
# takes about half of its start-up.
../scripts/test-servers.sh ../scripts/test-printer.sh xvfb-run -a -s "-screen 0 1920x1080x24 -extension GLX" ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@" || status=$?
if $in_git; then
  after=$(git -C "$top" status --porcelain --untracked-files=all)
  if [[ "$after" != "$before" ]]; then
    echo "The test run changed the work tree (git status --porcelain):" >&2
    diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") >&2 || true
    [[ $status -ne 0 ]] || status=1
  fi
fi
exit $status
