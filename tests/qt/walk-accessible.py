#!/usr/bin/env python3
"""Walks the accessible tree of a running application through AT-SPI, as a
screen reader does, and prints the grid table found in it: its name, its
column headers, then one line a row: the row header's name, its role, whether
it is checked, and the row's cell texts.
With --listen, prints instead each check box turned on or off over the
seconds given ("listening" once it hears).
Usage: walk-accessible.py APPLICATION-NAME [SECONDS]
       walk-accessible.py --listen SECONDS"""
import sys
import time

import pyatspi


def find_application(name, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def find_table(node, depth=0):
    if node is None or depth > 20:
        return None
    if node.getRole() == pyatspi.ROLE_TABLE:
        return node
    for child in node:
        found = find_table(child, depth + 1)
        if found is not None:
            return found
    return None


def listen(seconds):
    from gi.repository import GLib

    def heard(event):
        if event.type == "object:state-changed:checked":
            print(f"{event.type}: {event.source.name} = {event.detail1}", flush=True)

    # All object events: Qt's bridge sends state changes to a listener of
    # every object event, and not to one registered for the checked state
    # alone under its newer name.
    pyatspi.Registry.registerEventListener(heard, "object")
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    return 0


def main():
    if sys.argv[1] == "--listen":
        return listen(float(sys.argv[2]))
    name = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    app = find_application(name, seconds)
    if app is None:
        print(f"walk: no application named {name} on the accessibility bus", file=sys.stderr)
        return 1
    table_node = None
    end = time.monotonic() + seconds
    while table_node is None and time.monotonic() < end:
        table_node = find_table(app)
        if table_node is None:
            time.sleep(0.2)
    if table_node is None:
        print("walk: the application shows no table", file=sys.stderr)
        return 1
    table = table_node.queryTable()
    print(f"table: {table_node.name} ({table.nRows} rows, {table.nColumns} columns)")
    headers = [table.getColumnHeader(c) for c in range(table.nColumns)]
    print("columns: " + " | ".join(h.name if h is not None else "?" for h in headers))
    for r in range(table.nRows):
        header = table.getRowHeader(r)
        if header is None:
            print(f"row {r}: no row header")
            continue
        states = header.getState()
        checked = "checked" if states.contains(pyatspi.STATE_CHECKED) else "not checked"
        cells = [table.getAccessibleAt(r, c) for c in range(table.nColumns)]
        texts = " | ".join(cell.name if cell is not None else "?" for cell in cells)
        print(f"{header.name} [{header.getRoleName()}, {checked}]: {texts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
