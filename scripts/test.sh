#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need a display start their
# own Xvfb server through xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 900
