#!/usr/bin/env bash
# CPU the real window spends while text types: the opening's first message at the slow speed
# (one character every sixth tick, about 13 s for the message), measured over a span while it
# types, every changed frame shown. The measurement is bench/window_idle.sh's.
# Usage: bench/window_typing.sh build/velmora build/velmora-sim [seconds]
TEXT_SPEED=6 SETTLE=2 LABEL=typing exec bash "$(dirname "${BASH_SOURCE[0]}")/window_idle.sh" "$1" "$2" "${3:-8}"
