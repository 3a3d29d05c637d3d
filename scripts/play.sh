#!/usr/bin/env bash
# Builds the release game and starts it; arguments go to gapshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target gapshot
exec ./build/release/app/gapshot "$@"
