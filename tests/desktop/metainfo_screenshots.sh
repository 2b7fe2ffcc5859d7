#!/bin/bash
# The metainfo's screenshots and home page, which appear only when the build
# is given the web address of the published docs/images folder
# (ZV_SCREENSHOT_URL) and of the home page (ZV_HOMEPAGE_URL):
# written with one, the metainfo must still pass the strict offline
# validation, name the default screenshot first and show only pictures that
# docs/images holds (so the README and the software centre show the same).
# Usage: metainfo_screenshots.sh SOURCE-DIR VERSION RELEASE-DATE
set -u
source "$(dirname "$0")/../e2e/x-windows.sh"
source_dir=$1 version=$2 release_date=$3
x_work_folder
url=https://example.org/zelvanto/docs/images
cmake -DTEMPLATE="$source_dir/desktop/org.zelvanto.Korvel.metainfo.xml.in" -DOUTPUT="$work/with.xml" \
      -DVERSION="$version" -DRELEASE_DATE="$release_date" -DSCREENSHOT_URL="$url/" \
      -DHOMEPAGE_URL=https://example.org/zelvanto \
      -P "$source_dir/desktop/Metainfo.cmake" || x_fail "cannot write the metainfo"

images=$(sed -n 's|^ *<image>\(.*\)</image>$|\1|p' "$work/with.xml")
[ -n "$images" ] || x_fail "no screenshots although their address was given"
for image in $images; do
    case $image in
        "$url"/*.png)
            [ -f "$source_dir/docs/images/${image#"$url"/}" ] || x_fail "$image: no such picture in docs/images" ;;
        *) x_fail "$image is not under $url/" ;;
    esac
done
[ "$(grep -c '<screenshot type="default">' "$work/with.xml")" = 1 ] || x_fail "not exactly one default screenshot"
[ "$(grep -m1 '<screenshot[ >]' "$work/with.xml" | tr -d ' ')" = '<screenshottype="default">' ] ||
    x_fail "the default screenshot is not the first"
[ "$(grep -c '<url type="homepage">https://example.org/zelvanto</url>' "$work/with.xml")" = 1 ] ||
    x_fail "the home page given is not in the metainfo"
# Not exec: the work folder goes when this script ends.
bash "$source_dir/tests/desktop/validate_desktop_files.sh" "$work/with.xml"
