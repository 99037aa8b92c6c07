import QtQuick
import Mattress.Core as Core

// The kit's text: the palette's font family, so that a view sets the family nowhere itself. Size,
// colour and format stay the view's own.
Text {
    font.family: Core.Palette.fontFamily
}
