# Shared by ./run, ./test and scripts/tidy, which source it from the top of the tree.

say() {
    printf '==> %s\n' "$*"
}

# The packages of packages.txt, and those named, that are neither installed nor provided by an installed one.
missing_packages() {
    local present
    present=$(dpkg-query --show --showformat='${db:Status-Status} ${Package},${Provides}\n' |
        sed -n 's/^installed //p' | tr ',' '\n' | awk '{ print $1 }')
    if command -v npm >/dev/null; then
        present+=$'\nnpm'
    fi
    { sed 's/#.*//' packages.txt; echo "$@"; } | xargs -n 1 | grep -vxF "$present" || true
}

# install_packages [FURTHER_PACKAGE...]
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        say "This is not Debian: going on in the hope that what packages.txt lists is installed"
        return
    fi
    local missing as_root=()
    mapfile -t missing < <(missing_packages "$@")
    if ((${#missing[@]} == 0)); then
        return
    fi
    if ((EUID != 0)); then
        as_root=(sudo)
    fi
    say "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    if [[ ! -f build/$preset/build.ninja ]]; then
        say "Configuring the $preset build"
        cmake --preset "$preset" --log-level=WARNING
    fi
    say "Building the $preset programs and baking the content (some minutes, the first time)"
    cmake --build --preset "$preset" ${1:+--target "$@"}
}
