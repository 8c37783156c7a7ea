#!/usr/bin/env bash
# Makes sure the tools and libraries the build and the tests need are here. As root it
# installs what is missing with apt-get; otherwise it prints the line to run and stops.
set -euo pipefail

packages=()
need() {  # need PACKAGE TEST...
    local package=$1; shift
    if ! "$@" >/dev/null 2>&1; then packages+=("$package"); fi
}
need cmake command -v cmake
need ninja-build command -v ninja
need g++ command -v g++
need pkg-config command -v pkg-config
need clang command -v clang++
need libclang-rt-dev sh -c 'ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a'
need libgtest-dev test -f /usr/include/gtest/gtest.h
need libncurses-dev test -f /usr/include/term.h
need tmux command -v tmux
need faketime command -v faketime
need groff-base command -v groff
need man-db command -v man
need ncurses-term test -f /usr/share/terminfo/x/xterm-256color -o -f /lib/terminfo/x/xterm-256color

if [ ${#packages[@]} -eq 0 ]; then exit 0; fi
if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${packages[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q "${packages[@]}"
else
    echo "Missing: ${packages[*]}"
    echo "Run:  sudo apt-get install -y ${packages[*]}"
    exit 1
fi
