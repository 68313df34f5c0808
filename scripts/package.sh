#!/usr/bin/env bash
# Builds the Debian package dist/zazirev_<version>_<arch>.deb: a Release build with Debian's
# hardening flags (dpkg-buildflags) in build-package/, then CPack from the CMake install rules.
# Its Depends line comes from dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cmake -S . -B build-package -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DZAZIREV_TESTS=OFF -DZAZIREV_BENCH=OFF \
  -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package -- -j"$(nproc)"
(cd build-package && cpack -G DEB -B "$PWD/../dist" >/dev/null)
rm -rf dist/_CPack_Packages
deb="$(ls -t dist/zazirev_*.deb | head -n 1)"
echo "package: $deb"
