#!/usr/bin/env bash
# Starts what the program has so far on the default data folder.
set -euo pipefail
BUILD=${1:-build}
if [ -x "$BUILD/bin/tamrik" ] && [ -n "${DISPLAY:-}" ]; then
  exec "$BUILD/bin/tamrik"
fi
echo "No display (or no windows yet): running the headless demo through tamrik-cli."
if [ -x "$BUILD/bin/tamrik-cli" ]; then
  exec ./scripts/demo.sh "$BUILD"
fi
echo "tamrik-cli is not built yet; the test suite shows the core at work: make test"
