#!/usr/bin/python3
"""Prints the showing accessible objects of one application as a screen
reader sees them over AT-SPI: role, name, editable (1/0: takes typing), text and the
extents on the screen (x,y,width,height), one object a line, separated by tabs (tabs and
line feeds in texts as \\t and \\n)."""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def escaped(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def walk(node, out):
    try:
        states = node.get_state_set()
        if not states.contains(Atspi.StateType.SHOWING):
            return
        text = ""
        if "Text" in node.get_interfaces():
            text = Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
        # Qt marks every line edit editable and the read-only ones read-only too.
        takesTyping = states.contains(Atspi.StateType.EDITABLE) and not states.contains(Atspi.StateType.READ_ONLY)
        editable = "1" if takesTyping else "0"
        box = "0,0,0,0"
        if "Component" in node.get_interfaces():
            e = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
            box = "%d,%d,%d,%d" % (e.x, e.y, e.width, e.height)
        out.append("\t".join([node.get_role_name(), escaped(node.get_name() or ""), editable, escaped(text), box]))
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                walk(child, out)
    except gi.repository.GLib.Error:
        return  # the object went away while it was read


def main():
    wanted = sys.argv[1]
    desktop = Atspi.get_desktop(0)
    out = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == wanted:
            for j in range(app.get_child_count()):
                window = app.get_child_at_index(j)
                if window is not None:
                    walk(window, out)
    print("\n".join(out))


if __name__ == "__main__":
    main()
