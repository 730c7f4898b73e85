# Shared by scripts/play and scripts/test: installs what the build needs and configures
# a build tree. Sourced, not run.

SHELTER_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian packages the build needs, by name.
SHELTER_PACKAGES=(
  g++ cmake ninja-build pkg-config
  nlohmann-json3-dev libpng-dev libjpeg-dev zlib1g-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsndfile1-dev
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra fonts-droid-fallback
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  xvfb xauth
  openssl python3-aiosmtpd
)

shelter_ensure_packages() {
  local missing=()
  local pkg
  for pkg in "${SHELTER_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

# shelter_configure <build dir> <cmake args...>: configures once; later runs only rebuild.
shelter_configure() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$SHELTER_ROOT" -B "$dir" -G Ninja "$@"
  fi
}
