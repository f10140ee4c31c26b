#!/usr/bin/env bash
# Remakes docs/main_window.png, the README's picture of the main window, from the window test that takes
# it (FrameTest.ScreenshotOfTheMainWindowWithASmallDesign): builds the window tests, runs that one test
# under Xvfb as ./test.sh runs it, and copies the picture it saves in build/screenshots/ to docs/.
# Look at the new picture before committing it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/install-packages.sh
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target app_window_tests
picture="$top/build/screenshots/main_window.png"
rm -f "$picture"
(cd "$top/build" && xvfb-run -a -s "-screen 0 1920x1080x24 -extension GLX" ctest --output-on-failure --no-tests=error \
  -R '^FrameTest\.ScreenshotOfTheMainWindowWithASmallDesign$')
cp "$picture" "$top/docs/main_window.png"
echo "docs/main_window.png remade from $picture"
