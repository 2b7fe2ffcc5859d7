#!/usr/bin/env python3
# accessible_tree.py PID: what a screen reader finds in the program with
# that process id, read over AT-SPI as screen readers read it: one line for
# each object, "role<TAB>name<TAB>description", line breaks inside a text
# written as "\n". Exits 1 when the program is not (yet) on the bus.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def flat(text):
    return (text or "").replace("\\", "\\\\").replace("\n", "\\n").replace("\t", " ")


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    print("%s\t%s\t%s" % (node.get_role_name(), flat(node.get_name()), flat(node.get_description())))
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), depth + 1)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            walk(app)
            return 0
    return 1


sys.exit(main())
