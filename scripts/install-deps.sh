#!/usr/bin/env bash
# Installs the Debian packages a goal needs (run, or test which includes run),
# only when some are missing. The list lives in scripts/packages.txt.
set -euo pipefail
goal=${1:-run}
here=$(cd "$(dirname "$0")" && pwd)

wanted=$(awk -v goal="$goal" '!/^#/ && NF == 2 && ($1 == "run" || $1 == goal) { print $2 }' "$here/packages.txt")
missing=()
for pkg in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root (sudo apt-get install ${missing[*]}) and run make again." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
