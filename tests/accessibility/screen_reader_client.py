"""An AT-SPI client that reads a program the way a screen reader does: its
tree of accessible objects, what has the focus, and the events it sends.

Import it only after the desktop's buses are exported to this process: the
AT-SPI library binds to the session bus when it is loaded.
"""

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from desktop_session import wait_until  # noqa: E402

# What a screen reader listens to when it tells the user what happened where
# the focus is.
EVENTS = (
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:text-changed:insert",
    "object:text-changed:delete",
    "object:text-caret-moved",
    "object:announcement",
    "object:value-changed",
)


def pump():
    """Delivers the events that have arrived."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def step():
    pump()
    GLib.usleep(20000)


def wait_for(condition, what, timeout=15):
    return wait_until(condition, timeout, what, step)


def states(accessible):
    state_set = accessible.get_state_set()
    return {name for name, value in (("focusable", Atspi.StateType.FOCUSABLE), ("focused", Atspi.StateType.FOCUSED),
                                     ("showing", Atspi.StateType.SHOWING), ("visible", Atspi.StateType.VISIBLE),
                                     ("enabled", Atspi.StateType.ENABLED), ("editable", Atspi.StateType.EDITABLE))
            if state_set.contains(value)}


def text_of(accessible):
    if "Text" not in accessible.get_interfaces():
        return None
    return Atspi.Text.get_text(accessible, 0, Atspi.Text.get_character_count(accessible))


def shown_lines(accessible):
    """The names of an object's showing children, as Orca reads a notification."""
    lines = []
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None and child.get_state_set().contains(Atspi.StateType.SHOWING):
            lines.append(child.get_name() or "")
    return lines


class Node:
    """One object of the tree, as read at one moment."""

    def __init__(self, accessible, depth):
        self.accessible = accessible
        self.depth = depth
        self.role = accessible.get_role_name()
        self.name = accessible.get_name() or ""
        self.description = accessible.get_description() or ""
        self.states = states(accessible)
        self.text = text_of(accessible)

    def __str__(self):
        parts = [self.role, repr(self.name)]
        if self.description:
            parts.append("description=" + repr(self.description))
        if self.text:
            parts.append("text=" + repr(self.text[:60]))
        parts.append("[" + ",".join(sorted(self.states & {"focusable", "focused", "showing"})) + "]")
        return "  " * self.depth + " ".join(parts)


def find_application(name, timeout=30):
    def lookup():
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            if application is not None and application.get_name() == name and application.get_child_count() > 0:
                return application
        return None

    return wait_for(lookup, "the application " + name + " on the accessibility bus", timeout)


def walk(root):
    nodes = []

    def visit(accessible, depth):
        nodes.append(Node(accessible, depth))
        for index in range(accessible.get_child_count()):
            child = accessible.get_child_at_index(index)
            if child is not None:
                visit(child, depth + 1)

    visit(root, 0)
    return nodes


def focused_object(root):
    for node in walk(root):
        if "focused" in node.states:
            return node
    return None


class Event:
    def __init__(self, event):
        self.type = event.type
        source = event.source
        self.role = source.get_role_name() if source else ""
        self.name = (source.get_name() or "") if source else ""
        self.detail1 = event.detail1
        data = event.any_data
        if isinstance(data, Atspi.Accessible):
            data = "<" + data.get_role_name() + " " + repr(data.get_name() or "") + ">"
        self.data = data
        # What the event's object carries at the moment the event is read.
        self.description = (source.get_description() or "") if source else ""
        self.focused = bool(source) and source.get_state_set().contains(Atspi.StateType.FOCUSED)
        # A notification says what its shown lines say; read them at once,
        # before the next message replaces them.
        self.lines = shown_lines(source) if self.role == "notification" else []

    def __str__(self):
        return (f"{self.type} on {self.role} {self.name!r}"
                f" detail1={self.detail1} data={self.data!r}"
                + (f" description={self.description!r}" if self.description else "")
                + (f" lines={self.lines!r}" if self.lines else "")
                + (" (focused)" if self.focused else ""))


class EventLog:
    """Records the events of one application, in the order they arrive."""

    def __init__(self, application_name, types=EVENTS):
        self._application_name = application_name
        self.events = []
        self._listener = Atspi.EventListener.new(self._record)
        self._types = types
        for event_type in types:
            self._listener.register(event_type)

    def _record(self, event):
        source = event.source
        application = source.get_application() if source else None
        if application is None or application.get_name() != self._application_name:
            return
        self.events.append(Event(event))

    def clear(self):
        pump()
        self.events.clear()

    def close(self):
        for event_type in self._types:
            self._listener.deregister(event_type)
