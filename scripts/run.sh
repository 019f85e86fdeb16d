#!/usr/bin/env bash
# Starts what the program has so far on the default data folder.
set -euo pipefail
BUILD=${1:-build}
if [ -x "$BUILD/bin/tamrik" ] && [ -n "${DISPLAY:-}" ]; then
  exec "$BUILD/bin/tamrik"
fi
echo "No display: running the headless demo through tamrik-cli instead of the windows."
echo "To see the windows without a display: xvfb-run -a -s '-screen 0 1280x800x24' $BUILD/bin/tamrik"
echo "(log on as SUPERVISOR with the password QUINTELA)."
if [ -x "$BUILD/bin/tamrik-cli" ]; then
  exec ./scripts/demo.sh "$BUILD"
fi
echo "tamrik-cli is not built yet; the test suite shows the core at work: make test"
