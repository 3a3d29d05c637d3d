#!/usr/bin/env bash
# Builds everything once under AddressSanitizer and UndefinedBehaviorSanitizer with assertions on,
# runs every test with that build, then checks the content with its gapshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# Drawing tests run in a window under Xvfb when it is there (SDL's offscreen driver otherwise).
display=()
if command -v xvfb-run >/dev/null; then display=(xvfb-run -a -s "-screen 0 1280x1024x24"); fi
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
"${display[@]}" ctest --preset sanitize -j "$jobs"
./build/sanitize/app/gapshot check
