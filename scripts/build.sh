#!/usr/bin/env bash
# Configures and builds Zazirev into build/ (RelWithDebInfo, with tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -- -j"$(nproc)"
