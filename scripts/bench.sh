#!/usr/bin/env bash
# Runs every benchmark and prints its figures.
set -euo pipefail
BUILD=${1:-build}
for b in "$BUILD"/bin/*_bench; do
  echo "== $(basename "$b")"
  "$b"
done
