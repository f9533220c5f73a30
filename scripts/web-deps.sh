#!/usr/bin/env bash
# Installs what the browser build needs (Debian's emscripten and chromium, the browser test's npm
# packages) and builds the SDL2 family, freetype and pugixml for WebAssembly from Debian's source
# packages of the versions the desktop build uses. The built libraries are kept outside the
# build tree, in a folder named after the versions and flags, so `./test` wiping build/ never
# costs the slow configure runs again. The last line printed is that folder.
#
#   scripts/web-deps.sh            install, build when missing, print the prefix
#   scripts/web-deps.sh --prefix   print the prefix only (empty when not built), install nothing
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

cache_root=${FOWLNET_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fowlnet-web}
jobs=${FOWLNET_WEB_JOBS:-5}
# Flags every library of the stack is compiled with; part of the cache key.
lib_cflags="-O2"

# The desktop's packages whose sources are built here (binary package -> its source package).
binaries=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfreetype-dev libpugixml-dev)

need_packages=(emscripten chromium nodejs npm dpkg-dev)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

stack_key() {
    local key="emcc-$(emcc --version 2>/dev/null | head -1 | sed -n 's/.* \([0-9][0-9.]*\) .*/\1/p')"
    local b
    for b in "${binaries[@]}"; do
        key+="|$(dpkg-query -W -f='${source:Package}=${source:Version}' "$b")"
    done
    key+="|$lib_cflags"
    local sdl_version
    sdl_version=$(dpkg-query -W -f='${Version}' libsdl2-dev | sed 's/+.*//')
    echo "sdl-$sdl_version-$(printf '%s' "$key" | sha256sum | cut -c1-12)"
}

if [ "${1:-}" = "--prefix" ]; then
    if command -v emcc >/dev/null && [ -f "$cache_root/$(stack_key)/done" ]; then
        echo "$cache_root/$(stack_key)"
    fi
    exit 0
fi

# 1. Debian packages (the desktop's own, whose versions the stack follows, then the web tools).
scripts/deps.sh
missing=()
for p in "${need_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
# Node and npm may come from elsewhere than Debian; their commands are what counts.
if command -v node >/dev/null && command -v npm >/dev/null; then
    filtered=()
    for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || filtered+=("$p"); done
    missing=("${filtered[@]}")
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "web-deps: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
fi

# 2. The browser test's packages, from its lock file; never a browser download.
if [ ! -d web/node_modules/playwright-core ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    echo "web-deps: installing the browser test's npm packages" >&2
    (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >&2)
fi

prefix="$cache_root/$(stack_key)"
# One build at a time per cache: a second caller waits, then finds the stack built.
mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/done" ]; then
    echo "$prefix"
    exit 0
fi

# 3. Sources. The machine has no deb-src entries: a private copy of its own apt sources with the
# type changed, used through apt's -o options, so the machine's apt configuration is unchanged.
work="$cache_root/work"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$prefix"
: >"$work/apt/sources.list"
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$work/apt/sources.list"
fi
for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$work/apt/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources.list.d/$(basename "$f")"
done
apt_private=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" -o APT::Sandbox::User=root)
echo "web-deps: reading the source package lists" >&2
apt-get "${apt_private[@]}" update -qq >&2
declare -A srcdir
for b in "${binaries[@]}"; do
    name=$(dpkg-query -W -f='${source:Package}' "$b")
    version=$(dpkg-query -W -f='${source:Version}' "$b")
    echo "web-deps: source $name $version" >&2
    (cd "$work/src" && apt-get "${apt_private[@]}" source -qq "$name=$version" >/dev/null)
    upstream=${version#*:}
    upstream=${upstream%-*}
    upstream=${upstream%%+*}
    srcdir[$b]=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "*-${upstream}*" | head -1)
    [ -n "${srcdir[$b]}" ] || { echo "web-deps: no unpacked source for $name" >&2; exit 1; }
done

# 4. Build, static, into the prefix. Each configure runs emcc for every check: slow but once.
export CFLAGS="$lib_cflags" CXXFLAGS="$lib_cflags"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export NODE_PATH=/usr/share/nodejs
log="$work/build.log"
: >"$log"
step() {
    echo "web-deps: building $1 (log: $log)" >&2
    shift
    if ! "$@" >>"$log" 2>&1; then
        tail -40 "$log" >&2
        echo "web-deps: failed; see $log" >&2
        exit 1
    fi
}
# Each build runs in a subshell of its own with -e, so any failing command fails the step.
autotools() {
    (
        set -e
        cd "$1"
        shift
        emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static "$@"
        emmake make -j "$jobs"
        emmake make install
    )
}
cmake_build() {
    (
        set -e
        local source=$1 name=$2
        shift 2
        emcmake cmake -S "$source" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$lib_cflags" \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
            -DBUILD_SHARED_LIBS=OFF "$@"
        cmake --build "$work/build-$name" -j "$jobs"
        cmake --install "$work/build-$name"
    )
}
step SDL2 autotools "${srcdir[libsdl2-dev]}" --disable-pthreads --disable-assembly --disable-cpuinfo \
    --enable-video-emscripten --disable-video-opengl --enable-video-opengles --disable-video-vulkan
step freetype autotools "${srcdir[libfreetype-dev]}" --without-zlib --without-bzip2 --without-png \
    --without-harfbuzz --without-brotli
# The satellite libraries' Debian sources carry no generated configure scripts: CMake builds them.
step SDL2_image cmake_build "${srcdir[libsdl2-image-dev]}" image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
step SDL2_ttf cmake_build "${srcdir[libsdl2-ttf-dev]}" ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
step SDL2_mixer cmake_build "${srcdir[libsdl2-mixer-dev]}" mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
step pugixml cmake_build "${srcdir[libpugixml-dev]}" pugixml -DPUGIXML_BUILD_TESTS=OFF
for lib in SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype pugixml; do
    [ -f "$prefix/lib/lib$lib.a" ] || { echo "web-deps: lib$lib.a was not built; see $log" >&2; exit 1; }
done
echo "$prefix" >"$prefix/done"
rm -rf "$work/src" "$work/apt" "$work"/build-*
echo "web-deps: the WebAssembly SDL stack is in $prefix" >&2
echo "$prefix"
