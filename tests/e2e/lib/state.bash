# Reading a simulator state dump ($work/state.json) in the end-to-end checks.
field() { grep -E "^  \"$1\": " "$work/state.json" | head -n 1 | sed -E 's/^  "[a-z_]+": //; s/,$//'; }
expect() {  # expect FIELD VALUE WHEN
  local got
  got=$(field "$1")
  [ "$got" = "$2" ] || { echo "after $3: $1 is $got, want $2"; cat "$work/state.json"; exit 1; }
}
