import QtQuick
import Mattress.Core as Core

// The kit's text: the palette's font family and primary text colour, so that a view sets neither
// itself and a text left at its default stays readable in both palettes. Size and format stay the
// view's own.
Text {
    font.family: Core.Palette.fontFamily
    color: Core.Palette.textPrimary
}
