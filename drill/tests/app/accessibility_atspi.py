#!/usr/bin/env python3
"""What a screen reader learns of both programs, read the way Orca reads it:
through AT-SPI, on an accessibility bus of the test's own.

Keyloft: the drill's parts by name and role, the boards' texts through the
text interface, and after each judged key (typed through the X server) the
boards' text changes and the input box's description saying "right" or
"wrong: typed x, expected s" with the guide for the next key.
Chapterview: its controls by name and role.

Usage: accessibility_atspi.py KEYLOFT CHAPTERVIEW, under an X server. It
starts its own session bus (dbus-run-session), on which the accessibility
bus is launched, and a private runtime folder, both gone when it ends.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

PATIENCE = 30.0
INNER = "SUITE_ATSPI_INNER"


def outer():
    # Sockets of the buses go to the runtime folder: a short path, the user's alone.
    runtime = tempfile.mkdtemp(prefix="atspi-")
    if len(runtime) > 60:
        shutil.rmtree(runtime)
        runtime = tempfile.mkdtemp(prefix="atspi-", dir="/tmp")
    os.chmod(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb", NO_AT_BRIDGE="1")
    env[INNER] = "1"
    try:
        return subprocess.call(["dbus-run-session", "--", sys.executable, __file__] + sys.argv[1:], env=env)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


import gi  # noqa: E402  (only the inner run needs it)

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)


def pump(seconds=0.05):
    end = time.monotonic() + seconds
    ctx = GLib.MainContext.default()
    while time.monotonic() < end:
        while ctx.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(fn, what, patience=PATIENCE):
    end = time.monotonic() + patience
    while time.monotonic() < end:
        try:
            value = fn()
        except GLib.Error:
            value = None
        if value:
            return value
        pump()
    check(False, "never came: " + what)
    return None


def walk(node, depth=0):
    yield node
    if depth > 30:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def application(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def named(app, name, role=None):
    for node in walk(app):
        if node.get_name() == name and (role is None or node.get_role_name() == role):
            return node
    return None


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def lesson_folder(root):
    tt = os.path.join(root, "tt")
    os.makedirs(tt)
    files = {
        "Title1.txt": "Drill under test\r\n",
        "guideX1.txt": "".join("guide %d\r\n" % code for code in range(256)),
        "ex.txt": "asdf\r\njkl\r\n",
        "Flash.txt": "flash zero\r\nflash one\r\nflash two\r\nflash three\r\nflash four\r\n",
        "EndingFlash.txt": "ending zero\r\nending one\r\n",
    }
    for name, text in files.items():
        with open(os.path.join(tt, name), "w", newline="") as f:
            f.write(text)


def start(program, folder, env):
    copy = os.path.join(folder, os.path.basename(program))
    shutil.copy2(program, copy)
    return subprocess.Popen([copy], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def keyloft(program, scratch):
    folder = os.path.join(scratch, "Keyloft")
    os.makedirs(folder)
    lesson_folder(folder)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(scratch, "data"), XDG_STATE_HOME=os.path.join(scratch, "state"))
    process = start(program, folder, env)
    try:
        app = wait_for(lambda: application("Keyloft"), "Keyloft on the accessibility bus")
        if not app:
            return
        parts = {
            "Lesson row": "label",
            "Typed row": "label",
            "Guide board": "label",
            "Status board": "label",
            "Input box": "text",
            "Stopwatch": "label",
            "Pause": "push button",
            "Music": "push button",
        }
        nodes = {}
        for name, role in parts.items():
            node = wait_for(lambda: named(app, name), name)
            if node:
                nodes[name] = node
                check(node.get_role_name() == role, "%s is a %s, not a %s" % (name, node.get_role_name(), role))
        if len(nodes) != len(parts):
            return
        check(text_of(nodes["Lesson row"]) == "asdf", "lesson row reads %r" % text_of(nodes["Lesson row"]))
        check(text_of(nodes["Typed row"]) == "", "typed row reads %r" % text_of(nodes["Typed row"]))
        check(text_of(nodes["Status board"]) == "click in the box below to begin typing...",
              "status board reads %r" % text_of(nodes["Status board"]))
        check(nodes["Pause"].get_description() == "Time Out The Stop Watch", "the pause button's description")
        box_states = nodes["Input box"].get_state_set()
        check(box_states.contains(Atspi.StateType.FOCUSED), "the input box has the focus")

        events = []

        def heard(event):
            events.append((event.type, event.source.get_name() if event.source else None,
                           event.any_data if isinstance(event.any_data, str) else None))

        listener = Atspi.EventListener.new(heard)
        listener.register("object:text-changed")
        listener.register("object:property-change:accessible-description")
        pump(0.3)

        def said(board):
            return [e for e in events if e[1] == board]

        # A right key: the typed row and the score change, the box says so with the next guide.
        events.clear()
        subprocess.check_call(["xdotool", "type", "a"])
        wait_for(lambda: nodes["Input box"].get_description() == "right. guide 115",
                 "\"right\" with the next guide (is %r)" % nodes["Input box"].get_description())
        wait_for(lambda: said("Status board") and said("Typed row") and said("Guide board"),
                 "text changes of the boards after a right key")
        check(any(e[0].startswith("object:property-change:accessible-description") for e in said("Input box")),
              "no description change of the input box after a right key")
        check(text_of(nodes["Typed row"]) == "a", "typed row reads %r" % text_of(nodes["Typed row"]))
        check(text_of(nodes["Guide board"]) == "guide 115", "guide board reads %r" % text_of(nodes["Guide board"]))
        check(text_of(nodes["Status board"]).startswith("Your Score: 100% correct"),
              "status board reads %r" % text_of(nodes["Status board"]))

        # A wrong one.
        events.clear()
        subprocess.check_call(["xdotool", "type", "x"])
        wait_for(lambda: nodes["Input box"].get_description() == "wrong: typed x, expected s. guide 100",
                 "\"wrong: typed x, expected s\" (is %r)" % nodes["Input box"].get_description())
        wait_for(lambda: said("Status board") and said("Typed row"), "text changes of the boards after a wrong key")
        check(text_of(nodes["Typed row"]) == "ax", "typed row reads %r" % text_of(nodes["Typed row"]))
        check("1 Wrong" in text_of(nodes["Status board"]), "status board reads %r" % text_of(nodes["Status board"]))
        listener.deregister("object:text-changed")
        listener.deregister("object:property-change:accessible-description")
    finally:
        stop(process)


def chapterview(program, scratch):
    folder = os.path.join(scratch, "Chapterview")
    os.makedirs(os.path.join(folder, "Chapter One"))
    with open(os.path.join(folder, "readMe1st.txt"), "w") as f:
        f.write("Read me first.\n")
    open(os.path.join(folder, "Chapter One", "First.mp4"), "w").close()
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(scratch, "state"))
    process = start(program, folder, env)
    try:
        app = wait_for(lambda: application("Chapterview"), "Chapterview on the accessibility bus")
        if not app:
            return
        controls = {
            "Chapter": "combo box",
            "Items": "list",
            "Description": "text",
            "Play": "push button",
            "Stop": "push button",
            "Position": "slider",
            "Volume": "slider",
        }
        # The description box is a text inside the frame of that title.
        for name, role in controls.items():
            wait_for(lambda: named(app, name, role), "%s, a %s" % (name, role))
    finally:
        stop(process)


def inner():
    keyloft_program, chapterview_program = sys.argv[1], sys.argv[2]
    scratch = tempfile.mkdtemp(prefix="atspi-programs-")
    try:
        keyloft(keyloft_program, scratch)
        chapterview(chapterview_program, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("all read as a screen reader needs them")
    return 0


if __name__ == "__main__":
    sys.exit(inner() if os.environ.get(INNER) else outer())
