#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
# Tests that draw or measure text need an X display: the whole run goes under xvfb-run; the data
# source tests need the database servers that scripts/test-servers.sh runs around it, and the printing
# tests the private print queue of scripts/test-printer.sh.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh
scripts/build.sh
cd build
../scripts/test-servers.sh ../scripts/test-printer.sh xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@"
