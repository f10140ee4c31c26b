#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quillon Solvane.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh
scripts/build.sh
if [[ -x build/app/quillon ]]; then
  exec build/app/quillon "$@"
else
  echo "Built the core library and the tests; the program window is not part of this build yet."
fi
