#pragma once
// A host without a display: a container with a control surface of the given
// client size and a Tabulon on it, created, initialised and shown in the
// order a windowed container uses.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/Events.h"
#include "marlwick/Frame.h"
#include "marlwick/GridChanges.h"
#include "marlwick/Image.h"
#include "marlwick/Input.h"
#include "marlwick/Tabulon.h"

namespace marlwick {

class HeadlessHost {
public:
    HeadlessHost(int32_t width, int32_t height);
    // A saved placement: the control reads its properties from
    // `storedProperties` (text as storedProperties() gives it; what cannot be
    // read keeps its default) instead of initialising them, then the host
    // resizes and shows it. With a border (BorderStyle 1) the sizes given
    // here and to resize are the window's: the client area lies inside the
    // border, and snapshot() shows the whole window, border included.
    HeadlessHost(int32_t width, int32_t height, std::string_view storedProperties);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;
    // A host may be moved, into a member or a container: the control and its
    // container stay where they are, so control(), a TabulonDispatch on it
    // and the sink and listener set keep working through the new host.
    // Moving onto a host closes the control it had. A host moved from may
    // only be destroyed or given another.
    HeadlessHost(HeadlessHost&& other) noexcept;
    HeadlessHost& operator=(HeadlessHost&& other) noexcept;

    Tabulon& control();

    // The control's properties as the host saves them: the form-storage text
    // (see README.md), values equal to their defaults left out.
    std::string storedProperties() const;
    // The storage keys the control reported changed, in order.
    const std::vector<std::string>& propertyChanges() const;

    // Hears each storage key the control reports changed, as it is reported
    // (propertyChanges() already holds it); an empty function for none.
    void setPropertyChangeListener(std::function<void(std::string_view key)> listener);
    // The pointer's shape the control asks for at the pointer's last place
    // (Cursor::Arrow until it asks for another), and a listener that hears
    // each change; an empty function for none.
    Cursor cursor() const;
    void setCursorListener(std::function<void(Cursor)> listener);
    // Hears the current line and column (marlwick::Tabulon::CurrentLine,
    // CurrentColumn) once a message moved either; an empty function for none.
    void setCurrentCellListener(std::function<void(int32_t line, int32_t column)> listener);
    // Hears what each message the control handled changed (marlwick/
    // GridChanges.h): a host's call, or a person's press, key, pick or
    // scroll. One notification a message, after it is done, never an empty
    // one; a listener may call the control, and what that changes comes in
    // a notification of its own. An empty function for none.
    void setChangeListener(std::function<void(const GridChanges& changes)> listener);
    // Hears the end of each paint pass, for a host with an event loop of its
    // own: the picture changed, and present() at the loop's next turn shows
    // it. An empty function for none.
    void setPaintListener(std::function<void()> listener);
    // Receives the control's events; nullptr for none.
    void setEventSink(TabulonEvents* sink);
    // Reads amounts with the separators of this locale ("" = the environment's).
    // False when no locale of that name is installed: the separators then
    // stay as they were. The empty name always succeeds (an environment
    // naming a missing locale gives "." and ",").
    bool setNumberLocale(std::string_view localeName);
    // The container's ambient font, for a host with a font of its own (a
    // toolkit's widget gives its font). A control showing the ambient font
    // it had takes the new one, laid out and repainted; one whose Font the
    // host set to another keeps it. The ambient font is not the control's
    // stored Font: storedProperties() writes the font's parts that differ
    // from it, and reports no change. False, changing nothing, for a font
    // Font would not take. Until then it is DejaVu Sans at 8 points.
    bool setAmbientFont(const StdFont& font);
    // Changes the client size, as a person resizing the window would.
    void resize(int32_t width, int32_t height);
    // Runs the pending window messages.
    void pumpMessages();
    // Milliseconds until pumpMessages has work: 0 when a message waits or a
    // timer is due (a held scroll arrow repeats on one), else the time left
    // to the next timer; nothing when neither. A host with an event loop of
    // its own waits that long, then pumps, instead of polling.
    std::optional<int32_t> nextWorkMs() const;
    // The control surface as shown: its pixels with the visible child windows
    // (scroll bars, drop-down lists) over them.
    Image snapshot() const;
    // Brings `frame` up to the picture snapshot() gives, copying only what
    // changed since the last present into it, and lists those rectangles in
    // frame.changed(). A frame of another size, a new one, one another host
    // presented into, or one that missed this host's last present is copied
    // whole. True when anything changed. The host tracks what was drawn (the
    // drawing layer records what it writes, the child windows are compared
    // with what they last showed), so a present after a small change costs
    // that change. Runs no messages.
    bool present(Frame& frame);

    // --- Input as a person gives it ---
    // Delivered through the message queue like real input and dispatched
    // before each call returns. Positions are in the control surface's
    // client pixels, fractions kept; buttons, shift states and key codes are
    // marlwick/Input.h's (kLeftButton, kCtrlMask, kKeyDown, ...).
    void mouseDown(int16_t button, int16_t shift, float x, float y);
    void mouseUp(int16_t button, int16_t shift, float x, float y);
    void mouseMove(int16_t button, int16_t shift, float x, float y);
    // The left button: down, up, click.
    void press(float x, float y);
    // Down, up, click, double click, up.
    void doubleClick(float x, float y);
    // For a host whose mouse reports presses and releases one at a time:
    // the click that follows the left button's release, and the double
    // click that stands in for the second press of a pair (down, up, click,
    // dblClick, up), each to the window the last press reached.
    void click();
    void dblClick();
    // A whole stroke to the focused window: key down, key press when the key
    // gives a character, key up.
    void key(int16_t keyCode, int16_t shift = 0);
    void keyDown(int16_t keyCode, int16_t shift);
    void keyPress(int16_t keyAscii);
    void keyUp(int16_t keyCode, int16_t shift);
    // The host's wheel handling: MouseWheel(0, rotation, the screen point),
    // then the wheel goes to the focused window (an open list scrolls).
    // Answers MouseWheel's status.
    int32_t wheel(int32_t rotation, float x, float y);
    // The host's window loses the focus to another application.
    void focusAway();
    // Moves the grid by `lines` steps of VScroll1 (positive toward the end),
    // as presses on its arrows would, for a host that scrolls the grid with
    // the wheel; kept within the bar's range. Nothing while the bar is
    // hidden or disabled. Does not move the focus.
    void scrollLines(int32_t lines);

    // "Tabulon" (the surface), "List1", "List2", "HScroll1", "VScroll1", or ""
    // when none of them has the focus.
    std::string focusedWindow() const;
    // A child window's state, in the surface's client pixels. A hidden window
    // keeps its last place; one cut off at the surface's edge reports its
    // whole rectangle. An unknown name gives a hidden, empty window.
    struct WindowState {
        bool visible = false;
        bool enabled = false;
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    WindowState window(std::string_view name) const;
    // The screen position of the surface's client origin.
    int32_t screenLeft() const;
    int32_t screenTop() const;

private:
    friend class TabulonAccess;
    // Ends the control's life on its container; nothing for a host moved from.
    void close() noexcept;

    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace marlwick
