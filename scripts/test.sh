#!/usr/bin/env bash
# Builds everything and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
ctest --test-dir "${KL_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 300
