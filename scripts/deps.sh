# Installs the Debian packages the build needs, when any is missing (run as root).
VELMOR_PACKAGES="cmake ninja-build g++ clang libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev \
libgl-dev fonts-liberation hershey-fonts-data ccache zlib1g-dev groff poppler-utils"

velmor_install_missing() {
  local missing=()
  for p in $VELMOR_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}
