#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quillon Solvane from this folder, which holds image/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh
scripts/build.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Quillon Solvane needs a graphical display: run ./run.sh on a desktop session, or under a virtual one with xvfb-run ./run.sh"
  exit 1
fi
exec build/app/quillon "$@"
