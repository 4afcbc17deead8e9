# The plays that lead to each ending, for tests/e2e/lib/endings.bash: where each route stands
# when the play begins (the events before it and the weeks of work and training stand in the
# variables), then one segment per event: its month, its hour, the map visit and the choices.
# Usage: play_ending SIM ROOT LANGUAGE HEROINE KIND [finale]
. "$(dirname "${BASH_SOURCE[0]}")/endings.bash"

# The last afternoon of March, from the map: a rest at home lets the evening come, which is the
# festival; Tobita's question, the scarf when there is one, the wish on the lantern; then the
# credits are read to the title.
finale_plan() {
  local heroine=$1 kind=$2
  if [ "$kind" = romance ]; then
    echo "visit home;choose jt_rest;choose fin_answer_stay;choose fin_wish_names;title"
  else
    echo "visit home;choose jt_rest;choose fin_answer_leave;choose fin_scarf_$heroine;choose fin_wish_again;title"
  fi
}

play_ending() {
  local sim=$1 root=$2 language=$3 heroine=$4 kind=$5 with_finale=${6:-}
  local start segments finale=
  case "$heroine/$kind" in
  aya/romance | aya/friend)
    start='{"aya_scenario": 4, "aya_progress": 9, "fighting_level": 3, "max_fighting_level": 3,
      "flags": {"gym_key": true, "bought_gloves": true, "bought_plan": true}}'
    local ask=aya_7_ask confess=aya_9_confess
    # The friendship: no honest question in the setback, and a confession kindly declined.
    [ "$kind" = friend ] && ask=aya_7_sweat
    segments="4|morning|visit gym;choose aya_5_tell
5|evening|visit beach_evening;choose aya_6_fist
6|morning|visit gym;choose $ask
8|afternoon|visit beach;choose aya_8_together
10|evening|visit beach_evening;choose $confess
11|morning|visit gym"
    ;;
  yuiko/romance | yuiko/friend)
    start='{"yuiko_scenario": 4, "yuiko_progress": 9, "massage_level": 3, "max_massage_level": 3,
      "flags": {"practice_dummy": true, "bought_oil": true, "bought_anatomy": true}}'
    local confess=yuiko_9_confess
    # The friendship: the player asks to stay friends (and has a scarf to give at the festival).
    if [ "$kind" = friend ]; then
      confess=yuiko_9_friends
      start=$(jq -c '.flags.bought_scarf = true' <<<"$start")
    fi
    segments="4|morning|visit clinic;choose yuiko_5_wish
6|morning|visit shrine;choose yuiko_6_one
7|morning|visit clinic;choose yuiko_7_trust
8|evening|visit cafe;choose yuiko_8_self
10|morning|visit shrine;choose $confess
11|morning|visit clinic"
    ;;
  shizuka/romance | shizuka/friend)
    start='{"shizuka_scenario": 4, "shizuka_progress": 9, "work_progress": 100,
      "flags": {"bought_novel": true, "bought_bookmark": true, "ledger_project": true, "ledger_done": true}}'
    local books=shizuka_6_ledger confess=shizuka_9_confess
    # The friendship: the account books left shut, so her trust is missing when the player confesses.
    [ "$kind" = friend ] && books=shizuka_6_price
    segments="5|evening|visit harbor_evening;choose shizuka_5_stay
6|morning|visit bookshop;choose $books
7|evening|visit harbor_evening;choose shizuka_7_club
9|afternoon|visit bookshop
10|evening|visit harbor_evening;choose $confess
11|morning|visit bookshop"
    ;;
  *)
    echo "no play for $heroine/$kind"
    return 1
    ;;
  esac
  [ -z "$with_finale" ] || finale=$(finale_plan "$heroine" "$kind")
  ending "$sim" "$root" "$language" "$heroine" "$kind" "$start" "$segments" "$finale"
}
