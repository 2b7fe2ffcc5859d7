#!/usr/bin/env python3
"""Windows of a process in sway's tree (swaymsg -t get_tree on stdin).

Usage: sway_windows.py PID
One line a window: its title, its kind (xdg_shell for a Wayland client,
xwayland for an X one), whether it has the keyboard's focus (1 or 0),
the picture's place and size on the screen (the window's content, without
sway's border and title bar) and the outer corner (with them), tab-separated:
TITLE KIND FOCUSED X Y WIDTH HEIGHT OUTER_X OUTER_Y
"""
import json
import sys


def windows(node):
    if node.get("pid") is not None and node.get("type") in ("con", "floating_con"):
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)


def main():
    pid = int(sys.argv[1])
    for node in windows(json.load(sys.stdin)):
        if node["pid"] != pid:
            continue
        rect, content, deco = node["rect"], node["window_rect"], node["deco_rect"]
        print("\t".join(str(v) for v in (
            node.get("name") or "", node.get("shell") or "", 1 if node.get("focused") else 0,
            rect["x"] + content["x"], rect["y"] + content["y"], content["width"], content["height"],
            rect["x"], rect["y"] - deco["height"])))


if __name__ == "__main__":
    main()
