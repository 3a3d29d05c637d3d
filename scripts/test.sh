#!/usr/bin/env bash
# Builds and runs every test: the debug build (unit tests and the content check), then the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# Drawing tests run in a window under Xvfb when it is there (SDL's offscreen driver otherwise).
display=()
if command -v xvfb-run >/dev/null; then display=(xvfb-run -a -s "-screen 0 1280x1024x24"); fi
for preset in debug sanitize; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  "${display[@]}" ctest --preset "$preset" -j "$jobs"
done
./build/debug/app/gapshot check
