# Small content fixtures for simulator checks, made in the current folder.

# fixture_folders: overlay/scenarios/ for the fixture's scripts, and game/savedata/ with settings
# that show text at once, in English, the language already chosen.
fixture_folders() {
  mkdir -p overlay/scenarios game/savedata
  printf '{"text_speed": 0, "language": "en", "language_selected": true}' >game/savedata/settings.json
}

# t TEXT: a localized text that reads TEXT in every language.
t() { printf '{"ja": "%s", "en": "%s", "zh-CN": "%s", "zh-TW": "%s"}' "$1" "$1" "$1" "$1"; }
