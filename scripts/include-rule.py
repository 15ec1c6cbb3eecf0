#!/usr/bin/env python3
"""The include rule: a folder includes only itself and the folders below it.

    core <- text <- checks <- loan, savings, daily <- report <- print <- app
    cli: core to report, and print (for --pdf) <- cli/drawing

loan, savings and daily are siblings and do not include each other. print/
uses Qt Gui and PrintSupport but no widget: what it needs from the window
reaches it through an interface of its own. cli/ is Qt-free: its drawing
module, the one part of the tool that uses Qt, is the folder cli/drawing/
above it. Within a folder, no unit (a header and its source) includes one
that includes it back, however many units lie between. The tests, the fuzz targets and
the benchmarks follow the folder they test; tests/support, the Qt tests'
shared support, stands with app, and only the tests of app and the end-to-end
tests include it.

Usage: include-rule.py [--root DIR] [--widgets-dir QT_WIDGETS_INCLUDE_DIR]
       include-rule.py --self-test
Prints every include that breaks the rule and exits 1 when there is one.
"""

import argparse
import os
import re
import sys
import tempfile

BELOW = {
    "core": set(),
    "text": {"core"},
    "checks": {"core", "text"},
    "loan": {"core", "text", "checks"},
    "savings": {"core", "text", "checks"},
    "daily": {"core", "text", "checks"},
    "report": {"core", "text", "checks", "loan", "savings", "daily"},
}
BELOW["print"] = {"report"} | BELOW["report"]
BELOW["app"] = {"print"} | BELOW["print"]
BELOW["cli"] = {"print"} | BELOW["print"]
BELOW["cli/drawing"] = {"cli"} | BELOW["cli"]
BELOW["fuzz"] = {"report"} | BELOW["report"]
BELOW["bench"] = BELOW["app"] | {"app"}

# The print dialogs live in QtPrintSupport but are widgets all the same.
PRINT_DIALOGS = {
    "QAbstractPrintDialog",
    "QPageSetupDialog",
    "QPrintDialog",
    "QPrintPreviewDialog",
    "QPrintPreviewWidget",
}

# The folders whose code may include no Qt header.
QT_FREE = {"core", "text", "checks", "loan", "savings", "daily", "report", "cli"}

QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s+<([^>]+)>")


def folder_of(parts):
    """The folder of the rule that a path's parts begin with ("cli/drawing"
    before "cli"), or the first part when none does."""
    for n in range(len(parts) - 1, 0, -1):
        if "/".join(parts[:n]) in BELOW:
            return "/".join(parts[:n])
    return parts[0]


def allowed_folders(path):
    """The folders a file may include from, or None when it is outside the rule."""
    parts = path.split("/")
    if parts[0] == "tests" and len(parts) > 2:
        folder = folder_of(parts[1:])
        if folder in ("e2e", "support"):
            # The end-to-end tests run the whole program; the support serves
            # the window tests and them.
            own = BELOW["app"] | {"app"}
            return own | {"tests/" + f for f in own | {folder, "support"}}
        if folder not in BELOW:
            return None
        own = BELOW[folder] | {folder}
        allowed = own | {"tests/" + f for f in own}
        if "app" in own:
            allowed.add("tests/support")
        return allowed
    folder = folder_of(parts)
    if folder in BELOW and len(parts) > 1:
        return BELOW[folder] | {folder}
    return None


def qt_header(name):
    return re.match(r"Qt?[A-Z]", name) is not None


def widget_header(name, widgets_dir):
    base = name.split("/")[-1]
    if name.startswith("QtWidgets/") or base in PRINT_DIALOGS:
        return True
    return widgets_dir is not None and os.path.exists(os.path.join(widgets_dir, name))


def check_file(root, path, widgets_dir):
    allowed = allowed_folders(path)
    if allowed is None:
        return []
    faults = []
    folder = folder_of(path.split("/"))
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            quoted = QUOTED.match(line)
            if quoted:
                target = quoted.group(1)
                if "/" not in target:
                    continue  # a header beside the file
                parts = target.split("/")
                head = "tests/" + folder_of(parts[1:]) if parts[0] == "tests" else folder_of(parts)
                if head not in allowed:
                    faults.append(f"{path}:{number}: includes {target}")
                continue
            angled = ANGLED.match(line)
            if angled and folder == "print" and widget_header(angled.group(1), widgets_dir):
                faults.append(f"{path}:{number}: print/ includes the widget header <{angled.group(1)}>")
            elif angled and folder in QT_FREE and qt_header(angled.group(1)):
                faults.append(f"{path}:{number}: {folder}/ is Qt-free but includes <{angled.group(1)}>")
    return faults


def unit_circles(root, paths):
    """The circles among the units of each folder: a unit (a header and its
    source, by name) that includes, through others of its folder, one that
    includes it."""
    edges = {}
    for path in paths:
        parts = path.split("/")
        folder = folder_of(parts)
        if folder not in BELOW or folder == "tests" or len(parts) != len(folder.split("/")) + 1:
            continue
        unit = folder + "/" + os.path.splitext(parts[-1])[0]
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for line in f:
                quoted = QUOTED.match(line)
                if not quoted:
                    continue
                target = quoted.group(1)
                tparts = target.split("/")
                if folder_of(tparts) != folder or len(tparts) != len(folder.split("/")) + 1:
                    continue
                other = folder + "/" + os.path.splitext(tparts[-1])[0]
                if other != unit:
                    edges.setdefault(unit, set()).add(other)
    circles = []
    state = {}

    def visit(unit, path):
        state[unit] = "open"
        for other in sorted(edges.get(unit, ())):
            if state.get(other) == "open":
                circles.append(path[path.index(other):] + [other])
            elif other not in state:
                visit(other, path + [other])
        state[unit] = "done"

    for unit in sorted(edges):
        if unit not in state:
            visit(unit, [unit])
    return [f"{circle[0]}: a circle of includes: {' -> '.join(circle)}" for circle in circles]


def sources(root):
    for top, dirs, files in os.walk(root):
        rel_top = os.path.relpath(top, root)
        dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
        for name in files:
            if name.endswith((".cpp", ".h")):
                yield os.path.normpath(os.path.join(rel_top, name)).replace(os.sep, "/")


def check_tree(root, widgets_dir):
    faults = []
    paths = sorted(sources(root))
    for path in paths:
        faults += check_file(root, path, widgets_dir)
    return faults + unit_circles(root, paths)


def self_test():
    """Each kind of break is caught, and an include that keeps the rule is not."""
    cases = [
        ("cli/a.cpp", '#include "cli/drawing/chart_painter.h"\n', True),
        ("cli/a.cpp", "#include <QPainter>\n", True),
        ("loan/a.h", "#include <QString>\n", True),
        ("cli/drawing/a.cpp", '#include "app/Ratemill.h"\n', True),
        ({"cli/a.h": '#include "cli/b.h"\n', "cli/b.cpp": '#include "cli/c.h"\n', "cli/c.h": '#include "cli/a.h"\n'},
         "", True),
        ({"cli/a.h": '#include "cli/b.h"\n', "cli/a.cpp": '#include "cli/c.h"\n', "cli/c.cpp": '#include "cli/b.h"\n'},
         "", False),
        ("cli/drawing/a.cpp", '#include "cli/drawing/a.h"\n#include "cli/chart_model.h"\n#include <QPainter>\n', False),
        ("text/a.cpp", '#include "loan/loan_calc.h"\n', True),
        ("text/a.cpp", '#include "checks/refusal.h"\n', True),
        ("checks/a.cpp", '#include "loan/loan_state.h"\n', True),
        ("checks/a.h", "#include <QString>\n", True),
        ("tests/checks/a.cpp", '#include "daily/date_fields.h"\n', True),
        ("loan/a.cpp", '#include "savings/savings_calc.h"\n', True),
        ("report/a.cpp", '#include "print/page_model.h"\n', True),
        ("print/a.cpp", '#include "app/prompts.h"\n', True),
        ("print/a.cpp", "#include <QPrintDialog>\n", True),
        ("print/a.cpp", "#include <QtWidgets/QWidget>\n", True),
        ("cli/a.cpp", '#include "app/Ratemill.h"\n', True),
        ("tests/report/a.cpp", '#include "tests/app/fake_prompts.h"\n', True),
        ("tests/print/a.cpp", '#include "tests/support/fake_prompts.h"\n', True),
        ("tests/support/a.h", '#include "cli/commands.h"\n', True),
        ("tests/support/a.h", '#include "tests/e2e/x_session.h"\n', True),
        ("app/a.cpp", '#include "print/printer_device.h"\n#include "report/report_document.h"\n', False),
        ("print/a.cpp", "#include <QPrinter>\n#include <QFont>\n", False),
        ("loan/a.cpp", '#include "text/money.h"\n#include "core/extended.h"\n', False),
        ("daily/a.cpp", '#include "checks/refusal.h"\n', False),
        ("checks/a.cpp", '#include "text/money.h"\n#include "core/outcome.h"\n', False),
        ("tests/app/a.cpp", '#include "tests/print/x.h"\n#include "app/Preview.h"\n', False),
        ("tests/e2e/a.cpp", '#include "tests/support/ratemill_fixture.h"\n', False),
        ("tests/support/a.h", '#include "app/prompts.h"\n#include "tests/report/calculated_loan.h"\n', False),
    ]
    failed = 0
    for path, text, breaks in cases:
        files = path if isinstance(path, dict) else {path: text}
        with tempfile.TemporaryDirectory() as root:
            for name, content in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
                with open(os.path.join(root, name), "w") as f:
                    f.write(content)
            found = bool(check_tree(root, None))
        if found != breaks:
            failed += 1
            print(f"self-test: {files}: expected {'a' if breaks else 'no'} fault")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--widgets-dir")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    faults = check_tree(os.path.abspath(args.root), args.widgets_dir)
    for fault in faults:
        print(fault)
    if faults:
        print(f"include rule: {len(faults)} include(s) point up or sideways (see scripts/include-rule.py)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
