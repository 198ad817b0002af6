#pragma once

#include <QChar>
#include <optional>

class QKeyEvent;

// The character a key press types, as a key-press handler of the toolkit sees it:
// printable characters, and the control characters backspace (8), Enter (13),
// Escape (27) and Ctrl+A..Ctrl+Z (1..26, the clipboard keys among them). Keys that
// type nothing (arrows, Delete, Tab, function keys, Alt combinations) give nothing;
// they are the field's own business and no key filter sees them.
class KeyPress {
public:
    static std::optional<QChar> TypedCharacter(const QKeyEvent &event);
};
