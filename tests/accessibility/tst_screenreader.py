#!/usr/bin/env python3
"""The window read through AT-SPI, as Orca reads it.

The real program runs on a private desktop (Xvfb, its own session and
accessibility buses, openbox) with Qt's AT-SPI bridge on; real key presses
(xdotool) drive it, and an AT-SPI client reads the tree, follows the focus
and records the events that a screen reader would present.

Usage: tst_screenreader.py PATH/TO/tarvosil2
"""

import os
import re
import sys
import time
import unittest

import desktop_session
from desktop_session import DesktopSession, MissingTool

APPLICATION = "tarvosil2"

# Every object that can take the focus, as the screen reader names it.
FOCUSABLE = sorted([
    ("text", "Comune"), ("text", "CAP"), ("text", "Prefisso"),
    ("push button", "RICERCA comune"), ("push button", "RICERCA CAP"), ("push button", "RICERCA prefisso"),
    ("combo box", "Risultati"), ("list", "Elenco dei risultati"), ("text", "Nessun risultato"),
    ("push button", "DETTAGLI"), ("text", "Messaggi"),
    ("push button", "Azzera"), ("push button", "About: informazioni sul programma"), ("push button", "Aiuto"),
    ("push button", "Esci"),
    ("image", "esito: nessun risultato"), ("image", "esito: risultati trovati"), ("image", "tarvosil 2"),
])

# The captions on the push buttons; RICERCA stands on three.
CAPTIONS = sorted(["RICERCA", "RICERCA", "RICERCA", "DETTAGLI", "Azzera", "About", "Aiuto", "Esci"])

# What the notification says when the program clears the window by itself.
FIELD_CLEARED = "Campo azzerato"
WINDOW_CLEARED = "Finestra azzerata"
# Said after a summary, how the keyboard reaches the list.
ROUTE = "Freccia giù nel campo di ricerca apre l'elenco Risultati; Tab porta poi a DETTAGLI."
# Said after a single result's detail line, DETTAGLI being disabled.
LIST_ROUTE = "Freccia giù nel campo di ricerca apre l'elenco Risultati."

RED = "esito: nessun risultato"
GREEN = "esito: risultati trovati"

ROMA = ("Comune di Roma, Provincia di Roma (RM)  Regione: Lazio CAP: 00100 Prefisso telefonico: 06"
        "  - Codice ASL: 120201 <CAPOLUOGO> ")
AVIGLIANA = ("Comune di Avigliana, Provincia di Torino (TO)  Regione: Piemonte CAP: 10051 Prefisso telefonico: 011"
             "  - Codice ASL: 010203")
FRANCIA = "Stato Francia  < Europa >  (FRA) Z110"


def spoken(*lines):
    """The notification's text: the lines without the blanks at their ends, one blank between them."""
    return " ".join(line.strip() for line in lines)


# Tab from the comune field while the detail line of Roma is shown. Entering
# the prefix field clears the window, so the lamp and DETTAGLI drop out of the
# rest of the cycle, and the hidden message text is never reached.
TAB_CYCLE_AFTER_DETAILS = [
    ("image", GREEN),
    ("push button", "About: informazioni sul programma"),
    ("push button", "Aiuto"),
    ("push button", "RICERCA CAP"),
    ("push button", "RICERCA prefisso"),
    ("push button", "Esci"),
    ("text", "Prefisso"),
    ("combo box", "Risultati"),
    ("push button", "RICERCA comune"),
    ("text", "CAP"),
    ("image", "tarvosil 2"),
    ("push button", "Azzera"),
    ("text", "Comune"),
]

# Each outcome of a search typed in the comune field and sent with Enter:
# what the screen reader is told (the message without the blanks at its
# ends), the lamp that goes with it, whether the window clears itself two
# seconds later, and the way to the list said after the message.
OUTCOMES = [
    ("prompt", "", re.escape("Inserisci il comune!"), None, True, None),
    ("not found", "zzzz", re.escape("Nessun comune trovato con comune = 'zzzz', riprova!"), RED, True, None),
    ("refusal", "s*", re.escape("Non è permesso avere più di 300 risultati, la tua ricerca ne ha trovati ")
     + r"\d+" + re.escape(", ritenta restringendo la ricerca inserendo più lettere!"), RED, False, None),
    ("summary", "bologna*", re.escape("2 COMUNI TROVATI con i parametri inseriti.  ...Seleziona qui sopra quello "
                                      "che vuoi visualizzare e premi il pulsante 'DETTAGLI'."), GREEN, False, ROUTE),
    ("capoluogo's detail line", "roma", re.escape(ROMA.strip()), GREEN, False, LIST_ROUTE),
    # Its line ends in a digit, and the way to the list must not join it.
    ("comune's detail line", "avigliana", re.escape(AVIGLIANA), GREEN, False, LIST_ROUTE),
    ("state's detail line", "francia", re.escape(FRANCIA), GREEN, False, LIST_ROUTE),
]


# Searches whose list the keyboard opens, with the entries they find in the
# shipped gazetteer: the field, what is typed, how many entries.
LIST_SEARCHES = [
    ("comune pattern", "Comune", "pom*", 13),
    ("CAP", "CAP", "28064", 3),
    ("prefix", "Prefisso", "0436", 3),
]

# Keys that close the open list and leave the focus in it.
LIST_KEYS = ["Escape", "Return"]

# Ways back into an input field while the window shows something: what is
# typed in the comune field first and whether it is searched, the key that
# moves on from there to a control that is not a field, that control, the key
# that comes back, the field it reaches and the notice of its clearing.
RETURNS = [
    ("to Comune after a detail line", "roma", True, "Tab", ("image", GREEN), "shift+Tab", "Comune", WINDOW_CLEARED),
    ("to Comune after typing alone", "abc", False, "Tab", ("push button", "About: informazioni sul programma"),
     "shift+Tab", "Comune", FIELD_CLEARED),
    ("into CAP after a summary", "bologna*", True, "shift+Tab", ("image", "tarvosil 2"), "shift+Tab", "CAP",
     WINDOW_CLEARED),
]

class ScreenReaderTest(unittest.TestCase):
    executable = None

    @classmethod
    def setUpClass(cls):
        cls.session = DesktopSession()
        try:
            cls.session.export()
            import screen_reader_client
            cls.client = screen_reader_client
            cls.log = screen_reader_client.EventLog(APPLICATION)
            cls.program = cls.session.start_program(cls.executable)
            cls.app = screen_reader_client.find_application(APPLICATION)
            cls.frame = cls.client.wait_for(lambda: cls.top_frame(), "the window in the tree")
            cls.client.wait_for(lambda: cls.focused() == ("text", "Comune"), "the focus in the comune field")
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.log.close()
        cls.session.close()

    # Reading ------------------------------------------------------------------

    @classmethod
    def top_frame(cls):
        for index in range(cls.app.get_child_count()):
            child = cls.app.get_child_at_index(index)
            if child is not None and child.get_role_name() == "frame":
                return child
        return None

    @classmethod
    def tree(cls):
        return cls.client.walk(cls.frame)

    @classmethod
    def focused(cls):
        node = cls.client.focused_object(cls.frame)
        return (node.role, node.name) if node else None

    def node(self, role, name):
        for node in self.tree():
            if node.role == role and node.name == name:
                return node
        self.fail(f"no {role} {name!r} in the tree")

    def notification(self):
        nodes = [node for node in self.tree() if node.role == "notification"]
        self.assertEqual(len(nodes), 1, "one notification stands for the message area")
        return nodes[0]

    def said(self):
        """The lines that the notification shows, which Orca speaks and brailles."""
        return self.client.shown_lines(self.notification().accessible)

    def quiet(self):
        """No message is shown: the notification is empty or says the window was cleared."""
        return self.said() in ([], [FIELD_CLEARED], [WINDOW_CLEARED])

    def wait_for_event(self, what, predicate):
        def found():
            return next((event for event in self.log.events if predicate(event)), None)
        return self.client.wait_for(found, what)

    # Driving ------------------------------------------------------------------

    def press(self, key):
        """Presses a key and waits until the focus has moved if it is Tab."""
        self.log.clear()
        self.session.key(key)

    def tab(self, key="Tab"):
        self.press(key)
        event = self.wait_for_event(
            "the focus to move",
            lambda event: event.type == "object:state-changed:focused" and event.detail1 == 1)
        return (event.role, event.name)

    def start_empty_in_comune(self):
        """Brings the focus back into the comune field, which clears the window."""
        self.start_empty_in("Comune")

    def start_empty_in(self, field):
        """Brings the focus into an input field by Tab; entering it clears the window."""
        for _ in range(len(TAB_CYCLE_AFTER_DETAILS) + 4):
            if self.focused() == ("text", field):
                break
            self.tab()
        self.assertEqual(self.focused(), ("text", field))
        if not self.quiet():
            self.tab("shift+Tab")
            self.tab()
        self.client.wait_for(self.quiet, "the window to be cleared")

    def search(self, typed, field="Comune"):
        if typed:
            self.session.type(typed)
            self.client.wait_for(lambda: self.node("text", field).text == typed, "the typed text")
        self.press("Return")

    def wait_for_notification(self, what, lines=None):
        """The next showing of the notification, with the given lines if any."""
        return self.wait_for_event(
            what, lambda event: event.type == "object:state-changed:showing" and event.role == "notification"
            and event.detail1 == 1 and (lines is None or event.lines == lines))

    # Checks -------------------------------------------------------------------

    def test_1_tree(self):
        """Every focusable object has an Italian name and a fitting role; no
        decorative label is left in the tree."""
        self.start_empty_in_comune()
        nodes = self.tree()
        focusable = sorted((node.role, node.name) for node in nodes if "focusable" in node.states)
        self.assertEqual(focusable, FOCUSABLE)
        self.assertEqual([node for node in nodes if "focusable" in node.states and not node.name], [])
        labels = sorted(node.name for node in nodes if node.role == "label" and node.depth == 1)
        # The captions, and the detail line's label, empty while the window is.
        self.assertEqual(labels, ["", "CAP", "Comune", "Prefisso", "Risultati"])
        # The empty list tells no way to entries it does not hold.
        self.assertEqual(self.node("combo box", "Risultati").description, "")
        # The notification's two lines are static texts (labels to Orca).
        notification = self.notification()
        self.assertEqual(notification.name, "")
        lines = [notification.accessible.get_child_at_index(index)
                 for index in range(notification.accessible.get_child_count())]
        self.assertEqual([line.get_role_name() for line in lines], ["label"])
        self.assertEqual(self.frame.get_name(), "tarvosil 2")

    def test_2_focus_chain(self):
        """Tab goes the window's way, and every stop is named as the screen reader says it."""
        self.start_empty_in_comune()
        self.search("roma")
        self.client.wait_for(lambda: self.said() == [spoken(ROMA, LIST_ROUTE)], "the detail line")
        heard = []
        for _ in range(len(TAB_CYCLE_AFTER_DETAILS) + 2):
            heard.append(self.tab())
            if heard[-1] == ("text", "Comune"):
                break
        self.assertEqual(heard, TAB_CYCLE_AFTER_DETAILS)
        # Shift+Tab runs the cycle backwards.
        self.assertEqual(self.tab("shift+Tab"), ("push button", "Azzera"))
        self.assertEqual(self.tab(), ("text", "Comune"))

    def test_3_outcomes(self):
        """Each outcome of a search reaches the screen reader while the focus
        stays in the field: a notification shown with the message as its line,
        which Orca speaks, brailles and keeps in its history, and the lamp's
        description. Found entries add the way to the list, one blank after the
        message, whatever the message ends with."""
        for name, typed, message, lamp, timed, route in OUTCOMES:
            with self.subTest(name):
                self.start_empty_in_comune()
                self.search(typed)
                event = self.wait_for_notification("the notification of the " + name)
                self.assertEqual(event.name, "", "the message is in the line, not in the notification's name")
                # One blank, in speech and in braille, between the message and the way to the list.
                self.assertRegex(event.lines[0], "^" + message + (" " + re.escape(route) if route else "") + "$")
                self.assertEqual(len(event.lines), 1)
                self.assertEqual(self.focused(), ("text", "Comune"), "the focus stays in the field")
                shown = {node.name: node.description for node in self.tree()
                         if node.role == "image" and "showing" in node.states and node.name != "tarvosil 2"}
                # On a slow machine the timed reset may come while the tree is read.
                if self.said() == event.lines:
                    self.assertEqual(list(shown), [lamp] if lamp else [])
                    if lamp:
                        self.assertRegex(shown[lamp], "^" + message + " ?$")
                if timed:
                    # The timed reset takes the message away again, and says so.
                    self.wait_for_notification("the notice of the timed reset", [WINDOW_CLEARED])

    def test_4_details_and_list_by_keyboard(self):
        """The detail line and the list can be read from the keyboard: the
        line is the name of the label showing it and the description of the
        lit lamp, which Tab reaches; the list's entries are in the tree."""
        self.start_empty_in_comune()
        self.search("bologna*")
        self.client.wait_for(lambda: self.said()[:1] and self.said()[0].startswith("2 COMUNI"), "the summary")
        entries = sorted(node.name for node in self.tree() if node.role == "list item")
        self.assertEqual(len(entries), 2)
        self.assertTrue(all(re.fullmatch(r"\d+ +- Bologna(no)?", entry) for entry in entries), entries)

        self.start_empty_in_comune()
        self.search("roma")
        self.client.wait_for(lambda: self.said() == [spoken(ROMA, LIST_ROUTE)], "the detail line")
        self.node("label", ROMA)
        self.assertEqual(self.tab(), ("image", GREEN))
        self.assertEqual(self.node("image", GREEN).description, ROMA)

    def list_items(self):
        return [node.name for node in self.tree() if node.role == "list item"]

    def test_5_list_by_keyboard(self):
        """Down in the field opens the filled list without entering another
        field, Tab from the list goes on to DETTAGLI, and Space there shows and
        speaks the chosen entry's details."""
        for name, field, typed, count in LIST_SEARCHES:
            with self.subTest(name):
                self.start_empty_in(field)
                self.search(typed, field)
                self.wait_for_notification("the summary")
                self.press("Down")
                self.wait_for_event("the focus to move into the list",
                                    lambda event: event.type == "object:state-changed:focused" and event.detail1 == 1)
                # The entry the list opens on is spoken, not only "list".
                self.wait_for_event("the focus on the highlighted entry",
                                    lambda event: event.type == "object:state-changed:focused" and event.detail1 == 1
                                    and event.role == "list item" and event.name != "")
                self.assertIn(self.focused()[0], ("combo box", "list", "list item"))
                self.assertIsNotNone(self.client.focused_object(self.node("combo box", "Risultati").accessible),
                                     "the focus is in the result list")
                entries = self.list_items()
                self.assertEqual(len(entries), count, entries)
                self.assertEqual(self.node("text", field).text, typed, "no field was entered")

                # The closing list hands the focus back to the combo box on the way.
                self.press("Tab")
                self.wait_for_event("the focus on DETTAGLI",
                                    lambda event: event.type == "object:state-changed:focused" and event.detail1 == 1
                                    and (event.role, event.name) == ("push button", "DETTAGLI"))
                self.assertEqual(self.focused(), ("push button", "DETTAGLI"))
                chosen = self.node("text", "Risultato scelto").text
                self.assertIn(chosen, entries)
                self.press("space")
                event = self.wait_for_notification("the details")
                self.assertTrue(event.lines[0].startswith("Comune di " + chosen.split(" - ", 1)[1] + ", "),
                                event.lines)
                # The user came by the way to the list: the details do not repeat it.
                self.assertNotIn(LIST_ROUTE, event.lines[0])
                self.assertEqual(self.focused(), ("push button", "DETTAGLI"))

    def test_6_names(self):
        """The filled list keeps its name "Risultati", labelled by the caption
        on its bar; each push button's name starts with its caption."""
        self.start_empty_in_comune()
        self.search("pom*")
        self.client.wait_for(lambda: len(self.list_items()) == 13, "the 13 entries of pom*")
        combo = self.node("combo box", "Risultati").accessible
        labels = [relation.get_target(index).get_name()
                  for relation in combo.get_relation_set()
                  if relation.get_relation_type() == self.client.Atspi.RelationType.LABELLED_BY
                  for index in range(relation.get_n_targets())]
        self.assertEqual(labels, ["Risultati"])

        # Each caption starts the name of a button of its own.
        names = [node.name for node in self.tree() if node.role == "push button"]
        for caption in CAPTIONS:
            name = next((name for name in names if name.startswith(caption)), None)
            self.assertIsNotNone(name, f"no button named after {caption}: {names}")
            names.remove(name)
        self.assertEqual(names, [])

    def test_7_return_to_a_field(self):
        """Coming into a field whose visit clears the window, the screen reader
        is told of the focus before any change of the field's text (Orca takes
        a caret moving in a focused field for the focus arriving there, and
        then names nothing), and the notice of the clearing follows."""
        for name, typed, searched, move, stop, back, field, notice in RETURNS:
            with self.subTest(name):
                self.start_empty_in_comune()
                if searched:
                    self.search(typed)
                    self.wait_for_notification("the outcome")
                else:
                    self.session.type(typed)
                    self.client.wait_for(lambda: self.node("text", "Comune").text == typed, "the typed text")
                for _ in range(len(TAB_CYCLE_AFTER_DETAILS)):
                    if self.tab(move) == stop:
                        break
                self.assertEqual(self.focused(), stop)
                self.press(back)
                shown = self.wait_for_notification("the notice", [notice])
                events = self.log.events
                focus = next(index for index, event in enumerate(events)
                             if event.type == "object:state-changed:focused" and event.detail1 == 1)
                self.assertEqual((events[focus].role, events[focus].name), ("text", field))
                changes = [index for index, event in enumerate(events) if event.name == field
                           and event.type.startswith(("object:text-changed", "object:text-caret-moved"))]
                self.assertEqual([index for index in changes if index < focus], [],
                                 "the field's text changed before its focus was told")
                self.assertLess(focus, events.index(shown))
                self.assertEqual(self.node("text", field).text, "")

    def test_8_azzera(self):
        """Azzera pressed with Space is heard once, as the timed reset is; the
        focus stays on the button."""
        self.start_empty_in_comune()
        self.search("roma")
        self.wait_for_notification("the detail line")
        self.assertEqual(self.tab("shift+Tab"), ("push button", "Azzera"))
        self.press("space")
        self.wait_for_notification("the notice of Azzera", [WINDOW_CLEARED])
        time.sleep(0.5)
        self.client.pump()
        shown = [event for event in self.log.events if event.type == "object:state-changed:showing"
                 and event.role == "notification" and event.detail1 == 1]
        self.assertEqual(len(shown), 1, [str(event) for event in shown])
        self.assertEqual(self.focused(), ("push button", "Azzera"))

    def test_9_empty_list(self):
        """The empty list says it is empty: Orca reads an editable combo box's
        value as the text of its text field or, while that is empty, as its
        name, and that name says there are no results."""
        self.start_empty_in("Prefisso")
        self.assertEqual(self.tab(), ("combo box", "Risultati"))
        fields = [node for node in self.tree() if node.role == "text" and node.name not in ("Comune", "CAP", "Prefisso")
                  and node.name != "Messaggi"]
        self.assertEqual([(node.name, node.text) for node in fields], [("Nessun risultato", "")])

    def test_10_keys_in_the_open_list(self):
        """Enter or Escape in the open list hands the focus back to the combo
        box, which the screen reader names with its entry and no more: the
        way to the list, said once when the search filled it, is not said
        again while the focus is in the list."""
        for key in LIST_KEYS:
            with self.subTest(key):
                self.start_empty_in_comune()
                self.search("pom*")
                self.wait_for_notification("the summary")
                self.press("Down")
                self.wait_for_event("the focus on the highlighted entry",
                                    lambda event: event.type == "object:state-changed:focused" and event.detail1 == 1
                                    and event.role == "list item")
                self.press(key)
                event = self.wait_for_event(
                    "the focus back on the combo box",
                    lambda event: event.type == "object:state-changed:focused" and event.detail1 == 1
                    and (event.role, event.name) == ("combo box", "Risultati"))
                self.assertEqual(event.description, "")
                time.sleep(0.5)
                self.client.pump()
                self.assertEqual([str(event) for event in self.log.events if event.role == "notification"], [])


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    ScreenReaderTest.executable = os.path.abspath(sys.argv[1])
    try:
        desktop_session.require_tools()
        import gi
        gi.require_version("Atspi", "2.0")
    except (MissingTool, ImportError, ValueError) as missing:
        print(f"SKIP: the screen reader test needs {missing}; tools/setup.sh test installs it")
        return desktop_session.SKIP
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
