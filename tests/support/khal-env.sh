# Source it: khal set up the same way by every script that reads a calendar
# through it, so its listings compare as text on any machine.

# khal_config NAME=FOLDER...: writes khal's configuration (under
# $XDG_CONFIG_HOME) with those calendars, dates and times in ISO form and
# Asia/Tokyo as the zone of times without one.
khal_config() {
  local calendar
  {
    echo "[calendars]"
    for calendar in "$@"; do
      printf '[[%s]]\npath = %s\n' "${calendar%%=*}" "${calendar#*=}"
    done
    cat <<'EOF2'
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
local_timezone = Asia/Tokyo
default_timezone = Asia/Tokyo
EOF2
  } >"$XDG_CONFIG_HOME/khal/config"
}
